/*
 * Keeps enabled cameras in a shared registry and turns their settings into rectangles, matrices,
 * points, rays and visibility tests. Projection and picking start from lens(), which copies the
 * view settings and swaps unusable ones for defaults, and its aspect comes from pixelRect() unless
 * it was set by hand. Points travel from world to camera frame to viewport to screen, and the
 * reverse functions undo the same steps. Because both directions share lens() and pixelRect(), a
 * point survives the round trip even when the settings are bad. Drawing itself is handed to the
 * backend.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/Bounds.h"
#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(CameraClearFlags, {"Skybox", CameraClearFlags::Skybox},
            {"SolidColor", CameraClearFlags::SolidColor}, {"Depth", CameraClearFlags::Depth},
            {"Nothing", CameraClearFlags::Nothing});

CORNER_REGISTER(Camera) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("rect", &Camera::rect);
    t.Field("targetTexture", &Camera::targetTexture);
    t.Method("Render", &Camera::Render);
}

namespace {
// One bit of warned_ for each setting. A bad setting is logged when its bit is clear, and the bit
// is cleared once the setting is usable again, so a later mistake is reported anew.
enum Warn : unsigned { WarnFov = 1, WarnNear = 2, WarnFar = 4, WarnSize = 8, WarnRect = 16 };
} // namespace

// The registry hands out plain pointers, so a camera must leave it before its memory goes.
Camera::~Camera() { RenderRegistry::Remove(this); }

void Camera::OnEnable() {
    RenderRegistry::Add(this);
}

void Camera::OnDisable() { RenderRegistry::Remove(this); }

// Takes the first tagged camera in registry order; depth plays no part in the choice.
Camera* Camera::main() {
    for (Camera* c : RenderRegistry::cameras())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, because main() depends on the registry's own order. The stable sort keeps
    // cameras of equal depth in that order too.
    std::vector<Camera*> list = RenderRegistry::cameras();
    std::stable_sort(list.begin(), list.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return list;
}

int Camera::allCamerasCount() { return static_cast<int>(RenderRegistry::cameras().size()); }

// ---- sizes ----------------------------------------------------------------------------------

Rect Camera::pixelRect() const {
    // Clamps the edges rather than the size. A rect with x 0.75 and width 0.5 on a 1920 pixel wide
    // target runs from 0.75 to 1, which gives x 1440 and width 480.
    float w, h;
    if (RenderTexture* rt = targetTexture.get()) {
        w = static_cast<float>(rt->width());
        h = static_cast<float>(rt->height());
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    // Mainstream clamps the viewport to the target; a rectangle outside it has no pixels.
    float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    // Written as a negation so that a NaN reaching the comparison also counts as no area.
    if (!(x1 > x0 && y1 > y0)) {
        if (!(warned_ & WarnRect))
            Log::Warning("Camera '" + name() +
                         "': rect has no area on its target; using the "
                         "whole target");
        warned_ |= WarnRect;
        return {0, 0, w, h};
    }
    warned_ &= ~WarnRect;
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// Rounds to the nearest pixel, since a plain cast would turn 639.9999 into 639.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectOverride_ > 0) return aspectOverride_;
    Rect r = pixelRect();
    // A target without height gets a square aspect instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float a) {
    // The negated test rejects NaN along with zero, negative and infinite values. Zero must stay
    // out because it marks "no override" in aspectOverride_. A rejected value leaves the earlier
    // override in place.
    if (!(a > 0 && std::isfinite(a))) {
        Log::Warning("Camera '" + name() + "': SetAspect(" + std::to_string(a) +
                     ") ignored; the aspect must be a positive number");
        return;
    }
    aspectOverride_ = a;
}

// Works on a copy, so the public fields keep their bad values and only the result is corrected.
// The matrices, point conversions and rays must read the view settings through here to agree with
// each other.
Camera::Lens Camera::lens() const {
    Lens l{fieldOfView, nearClipPlane, farClipPlane, aspect(), orthographicSize};
    // Takes the value by reference into the copy and overwrites it with the fallback when the test
    // failed. The message is built before that, so it shows the rejected number.
    auto check = [&](bool ok, unsigned bit, float& value, float fallback, const char* what) {
        if (ok) {
            warned_ &= ~bit;
            return;
        }
        if (!(warned_ & bit))
            Log::Warning("Camera '" + name() + "': " + what + " " + std::to_string(value) +
                         " is not usable; drawing with " + std::to_string(fallback));
        warned_ |= bit;
        value = fallback;
    };
    check(std::isfinite(l.fov) && l.fov > 0 && l.fov < 180, WarnFov, l.fov, 60, "fieldOfView");
    // Orthographic views may start behind the camera; perspective ones need a near plane > 0.
    check(std::isfinite(l.nearPlane) && (orthographic || l.nearPlane > 0), WarnNear, l.nearPlane,
          0.3f, "nearClipPlane");
    // Must follow the near plane check, because it compares with and builds on the corrected near
    // plane. A perspective camera with near -1 and far 0.2 ends up with 0.3 and 1000.3.
    check(std::isfinite(l.farPlane) && l.farPlane > l.nearPlane, WarnFar, l.farPlane,
          l.nearPlane + 1000.0f, "farClipPlane");
    // The size is tested only for orthographic cameras; a perspective view does not use it.
    check(!orthographic || (std::isfinite(l.size) && l.size > 0), WarnSize, l.size, 5,
          "orthographicSize");
    return l;
}

// ---- matrices -------------------------------------------------------------------------------

Matrix4x4 Camera::projectionMatrix() const {
    Lens l = lens();
    if (orthographic) {
        // The size is half the height, so size 5 at aspect 2 shows 20 by 10 world units.
        float halfW = l.size * l.aspect;
        return Matrix4x4::Ortho(-halfW, halfW, -l.size, l.size, l.nearPlane, l.farPlane);
    }
    return Matrix4x4::Perspective(l.fov, l.aspect, l.nearPlane, l.farPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Undoes the camera's placement in reverse order: the translation is applied first, then the
    // inverse rotation. The transform's scale is left out, so a scaled parent does not distort the
    // view.
    Quaternion inv = Quaternion::Inverse(transform().rotation());
    return Matrix4x4::Rotate(inv) * Matrix4x4::Translate(-transform().position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Unit scale keeps this the exact inverse of worldToCameraMatrix.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Vector3 Camera::ToCamera(const Vector3& world) const {
    // Gives the same result as worldToCameraMatrix without building a matrix; ToWorld is its
    // inverse.
    return Quaternion::Inverse(transform().rotation()) * (world - transform().position());
}

Vector3 Camera::ToWorld(const Vector3& local) const {
    return transform().rotation() * local + transform().position();
}

// ---- points and rays ------------------------------------------------------------------------

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    // Divides by the half extents of the view at the point's depth. With a 90 degree field of view
    // and aspect 1, a point 5 right and 10 ahead has half width 10, so x becomes (0.5 + 1) * 0.5 =
    // 0.75. For a perspective camera, a point behind it has negative extents and comes out
    // mirrored, so callers must look at z before trusting x and y.
    Lens l = lens();
    Vector3 p = ToCamera(worldPoint);
    float halfH, halfW;
    if (orthographic) {
        halfH = l.size;
    } else {
        // The half height of the view at the point's depth; a point in the camera's own plane
        // has none, so nudge it off the plane instead of dividing by zero.
        float z = std::fabs(p.z) < 1e-7f ? (p.z < 0 ? -1e-7f : 1e-7f) : p.z;
        halfH = z * std::tan(l.fov * 0.5f * Mathf::Deg2Rad);
    }
    halfW = halfH * l.aspect;
    return {(p.x / halfW + 1.0f) * 0.5f, (p.y / halfH + 1.0f) * 0.5f, p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    Lens l = lens();
    // Inverse of WorldToViewportPoint. In perspective the extents grow with z, so at z 0 every
    // viewport point lands on the camera's own position.
    float halfH = orthographic ? l.size : v.z * std::tan(l.fov * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * l.aspect;
    return ToWorld({(v.x * 2.0f - 1.0f) * halfW, (v.y * 2.0f - 1.0f) * halfH, v.z});
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    // Measured from the camera's rectangle, not the target's corner: with a rectangle at x 960 and
    // width 960, screen x 1440 becomes 0.5.
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        Log::Warning("Camera '" + name() +
                     "': ray through a point that is not a number; using "
                     "the view centre");
        // The centre is finite, so this calls itself just once.
        return ViewportPointToRay({0.5f, 0.5f, 0});
    }
    Lens l = lens();
    // Replaces the caller's z with the near plane distance, which puts the origin on that plane.
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, l.nearPlane});
    if (orthographic) return Ray(origin, transform().forward());
    // The half height one unit ahead of the camera. The local direction therefore has z 1; at 90
    // degrees the middle of the top edge gives (0, 1, 1).
    float halfH = std::tan(l.fov * 0.5f * Mathf::Deg2Rad);
    Vector3 local((v.x * 2.0f - 1.0f) * halfH * l.aspect, (v.y * 2.0f - 1.0f) * halfH, 1.0f);
    return Ray(origin, transform().rotation() * local);
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

// Writes screenPoint even when the result is false. The far plane is not tested, so a point beyond
// it can still return true.
bool Camera::ScreenPointOf(const Vector3& worldPoint, Vector2& screenPoint) const {
    Vector3 v = WorldToViewportPoint(worldPoint);
    Vector3 s = ViewportToScreenPoint(v);
    screenPoint = {s.x, s.y};
    return v.z >= lens().nearPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

bool Camera::IsVisible(const Bounds& b) const {
    // The six clip planes of projection * view (Gribb and Hartmann), in world space: a box is
    // outside when its corner furthest along a plane's normal is still behind that plane.
    Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    // Clip space keeps x, y and z between -w and w, so each plane is the w row plus or minus
    // another row. The planes are not normalised, which is fine because only the sign of the
    // distance is used.
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (const Vector4& p : planes) {
        Vector3 n = p.xyz();
        // Takes the box corner furthest along the normal by picking each extent's sign from the
        // normal's component. For a normal of (1, 0, -1) that is the right, top, near corner.
        Vector3 far(b.center.x + (n.x >= 0 ? b.extents.x : -b.extents.x),
                    b.center.y + (n.y >= 0 ? b.extents.y : -b.extents.y),
                    b.center.z + (n.z >= 0 ? b.extents.z : -b.extents.z));
        if (Vector3::Dot(n, far) + p.w < 0) return false;
    }
    // No single plane excludes the box. A large box near a corner of the view can pass while lying
    // outside, so true may cost a needless draw.
    return true;
}

std::vector<PostEffect*> Camera::postEffects() const {
    std::vector<PostEffect*> out;
    // Filters without reordering, as the passes run in this order.
    for (PostEffect* e : gameObject().GetComponents<PostEffect>())
        if (e->isActiveAndEnabled()) out.push_back(e);
    return out;
}

void Camera::Render() {
    if (RenderBackend* b = RenderSystem::backend()) b->RenderCamera(*this);
}

} // namespace engine
