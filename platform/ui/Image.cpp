/*
 * Builds the triangles for an image: a full quad, or the part of it that a fill amount uncovers.
 * GetFillMesh first lets GetDrawRect shrink the rect to the sprite's aspect, then either cuts the
 * quad along one axis or has radial turn a ray around a chosen centre and fan triangles out to the
 * rim. Texture coordinates are taken from the whole draw rect, so a partial fill crops the picture
 * and does not squeeze it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace engine {

CORNER_ENUM(ImageType, {"Simple", ImageType::Simple}, {"Filled", ImageType::Filled});
CORNER_ENUM(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
            {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
            {"Radial360", FillMethod::Radial360});

CORNER_REGISTER(Image) {
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::type); // "type" names the component in scene files
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillAmount", &Image::fillAmount_);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
}

namespace {

constexpr float kPi = 3.14159265358979f;

// std::fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -kPi /
// 2 becomes 3 * kPi / 2.
float wrapAngle(float a) {
    a = std::fmod(a, 2 * kPi);
    return a < 0 ? a + 2 * kPi : a;
}

UIVertex vertexAt(const Rect& r, Vector2 p) {
    const float u = r.width != 0 ? (p.x - r.x) / r.width : 0;
    const float v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {p, {u, v}};
}

void quad(std::vector<UIVertex>& out, const Rect& full, const Rect& part) {
    const Vector2 a(part.xMin(), part.yMin()), b(part.xMin(), part.yMax()),
        c(part.xMax(), part.yMax()), d(part.xMax(), part.yMin());
    for (Vector2 p : {a, b, c, a, c, d})
        out.push_back(vertexAt(full, p));
}

// Where a ray from `c` (inside or on the edge of r) leaves the rect.
Vector2 exitPoint(const Rect& r, Vector2 c, Vector2 d) {
    // The smallest step to a side wins. A direction component near zero is skipped, as it would
    // hardly approach that side and would divide by almost nothing.
    float t = std::numeric_limits<float>::infinity();
    if (d.x > 1e-7f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-7f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (!std::isfinite(t)) t = 0;
    return c + d * std::max(0.0f, t);
}

// The part of the rect swept by a ray turning from `start` through `sweep` radians around
// `center`, clockwise or not, as a triangle fan.
void radial(std::vector<UIVertex>& out, const Rect& r, Vector2 center, float start, float sweep,
            bool clockwise) {
    if (sweep <= 0) return;
    const float sign = clockwise ? -1.0f : 1.0f;
    const float end = start + sign * sweep;
    std::vector<std::pair<float, Vector2>> rim; // offset along the sweep, point
    auto dir = [](float a) { return Vector2(std::cos(a), std::sin(a)); };
    rim.emplace_back(0.0f, exitPoint(r, center, dir(start)));
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (Vector2 k : corners) {
        const Vector2 v = k - center;
        // A corner that is the centre itself, as in Radial90, has no direction.
        if (v.sqrMagnitude() < 1e-10f) continue;
        const float a = std::atan2(v.y, v.x);
        // Offsets are measured in the turning direction, so one comparison and one sort serve both
        // directions. Corners at either end of the sweep are dropped, since the exit points
        // already cover them.
        const float offset = wrapAngle(sign * (a - start));
        if (offset > 1e-6f && offset < sweep - 1e-6f) rim.emplace_back(offset, k);
    }
    rim.emplace_back(sweep, exitPoint(r, center, dir(end)));
    std::sort(rim.begin(), rim.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (size_t i = 0; i + 1 < rim.size(); ++i) {
        out.push_back(vertexAt(r, center));
        out.push_back(vertexAt(r, rim[i].second));
        out.push_back(vertexAt(r, rim[i + 1].second));
    }
}

} // namespace

float Image::fillAmount() const {
    // The registered field is bound directly, without SetFillAmount, so the range is enforced
    // again on reading; a non-finite value counts as full.
    return std::isfinite(fillAmount_) ? std::clamp(fillAmount_, 0.0f, 1.0f) : 1.0f;
}

void Image::SetFillAmount(float amount) {
    // std::clamp would let NaN through, so it is refused here; infinities clamp to 0 or 1.
    if (std::isnan(amount)) {
        Log::Warning("Image " + gameObject().name() + ": fillAmount NaN ignored");
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

Rect Image::GetDrawRect(const Rect& r) const {
    const Sprite* s = sprite.get();
    if (!preserveAspect || !s || s->empty() || r.width <= 0 || r.height <= 0) return r;
    const float aspect = s->rect().width / s->rect().height;
    Rect out = r;
    const RectTransform* rt = GetComponent<RectTransform>();
    const Vector2 piv = rt ? rt->pivot : Vector2(0.5f, 0.5f);
    // A square sprite in a 200 by 100 rect: 2 > 1, so the width becomes 100 and, with pivot 0.5, x
    // moves right by 50.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * piv.x;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * piv.y;
    }
    return out;
}

std::vector<UIVertex> Image::GetFillMesh(const Rect& rect) const {
    std::vector<UIVertex> out;
    const Rect r = GetDrawRect(rect);
    if (type != ImageType::Filled) {
        quad(out, r, r);
        return out;
    }
    const float f = fillAmount();
    if (f <= 0) return out;
    const int origin = fillOrigin;
    switch (fillMethod) {
    case FillMethod::Horizontal: {
        Rect part = r;
        part.width = r.width * f;
        if (origin == static_cast<int>(OriginHorizontal::Right)) part.x = r.xMax() - part.width;
        quad(out, r, part);
        break;
    }
    case FillMethod::Vertical: {
        Rect part = r;
        part.height = r.height * f;
        if (origin == static_cast<int>(OriginVertical::Top)) part.y = r.yMax() - part.height;
        quad(out, r, part);
        break;
    }
    case FillMethod::Radial90: {
        // Centre at the origin corner; the sweep covers the quarter turn inside the rect.
        static const Vector2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Clockwise from corner 0, the ray starts pointing up at kPi / 2 and falls to 0. The other
        // direction begins at 0 and rises to kPi / 2, so both sweep the same quarter.
        static const float cwStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
        // An origin outside 0 to 3 falls back to 0, which keeps the table lookups in bounds.
        const int o = (origin >= 0 && origin < 4) ? origin : 0;
        const Vector2 c(r.x + r.width * corner[o].x, r.y + r.height * corner[o].y);
        const float start = fillClockwise ? cwStart[o] : cwStart[o] - kPi / 2;
        radial(out, r, c, start, f * kPi / 2, fillClockwise);
        break;
    }
    case FillMethod::Radial180: {
        // Centre at the middle of the origin edge; the sweep covers the half turn inside.
        static const Vector2 mid[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        // From the bottom edge, clockwise runs from kPi over the top to 0; the reverse starts at
        // 0.
        static const float cwStart[4] = {kPi, kPi / 2, 0, -kPi / 2};
        const int o = (origin >= 0 && origin < 4) ? origin : 0;
        const Vector2 c(r.x + r.width * mid[o].x, r.y + r.height * mid[o].y);
        const float start = fillClockwise ? cwStart[o] : cwStart[o] - kPi;
        radial(out, r, c, start, f * kPi, fillClockwise);
        break;
    }
    case FillMethod::Radial360: {
        static const float startAt[4] = {-kPi / 2, 0, kPi / 2, kPi};
        const int o = (origin >= 0 && origin < 4) ? origin : 0;
        // At a full turn the ray starts and ends at the same place, and a plain quad covers the
        // same area with two triangles.
        if (f >= 1) {
            quad(out, r, r);
            break;
        }
        radial(out, r, r.center(), startAt[o], f * 2 * kPi, fillClockwise);
        break;
    }
    }
    return out;
}

} // namespace engine
