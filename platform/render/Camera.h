#pragma once
// Camera: a view into the world. It looks along its transform's +Z (left-handed, Y up) and draws
// into its target texture or, without one, into its normalised rectangle of the screen.
//
// Spaces, as mainstream engines define them:
//   screen   — pixels from the bottom-left of the target (screen or texture), z = distance in
//              front of the camera along its view direction, in world units;
//   viewport — the camera's rectangle normalised to 0..1 from its bottom-left, same z;
//   camera   — the camera's local frame without scale: +X right, +Y up, +Z forward.
// The matrices follow the Matrix4x4 conventions: worldToCameraMatrix maps into the camera frame
// above (no Z flip), projectionMatrix maps that frame to OpenGL clip space.
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Ray.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/LayerMask.h"
#include "platform/render/RenderTexture.h"

namespace engine {

struct Bounds;
class PostEffect;

// Mainstream values, so numbers in data files mean the same.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    CORNER_COMPONENT(Camera, Behaviour)
public:
    // Scene data.
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f; // lower draws first
    LayerMask cullingMask = LayerMask::Everything();
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height, world units
    Rect rect{0, 0, 1, 1};         // normalised viewport on the target
    Ref<RenderTexture> targetTexture;

    // The first enabled camera on an active object tagged "MainCamera", in the order cameras were
    // enabled (scene order for a freshly loaded scene); null when there is none. Looked up on each
    // call, so a camera enabled or retagged since is seen at once.
    static Camera* main();
    // Enabled cameras sorted by depth (ties keep their enabling order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // Width over height of the pixel rectangle, unless set with SetAspect.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectOverride_ = 0; }

    // The camera's rectangle in pixels of its target: the target texture, else the screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    // Rays start on the near plane; perspective rays point away from the camera's position,
    // orthographic ones along its forward. z of the input is ignored.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // z of the input is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    // Where a world point shows on the screen, for putting the pointer on it: true when it lies
    // in front of the near plane and inside the camera's rectangle.
    bool ScreenPointOf(const Vector3& worldPoint, Vector2& screenPoint) const;
    // True when the world-space box touches the view volume.
    bool IsVisible(const Bounds& worldBounds) const;

    // The enabled post effects on this camera's object, in component order (the pass order).
    std::vector<PostEffect*> postEffects() const;

    // Draws this camera now through the backend (nothing when headless).
    void Render();

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    // The view parameters actually used: bad values are logged once and replaced by defaults.
    struct Lens {
        float fov, nearPlane, farPlane, aspect, size;
    };
    Lens lens() const;
    Vector3 ToCamera(const Vector3& world) const;
    Vector3 ToWorld(const Vector3& local) const;

    float aspectOverride_ = 0;
    mutable unsigned warned_ = 0; // one bit per bad setting already reported
};

} // namespace engine
