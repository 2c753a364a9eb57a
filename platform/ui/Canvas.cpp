/*
 * Works out how many pixels one canvas unit covers and derives the canvas area and root frame from
 * that. scaleFactor falls back to 1 for unusable settings, so size and rootFrame can divide by it.
 * While enabled, a canvas is registered with the UISystem, which also runs the layout.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "platform/ui/UISystem.h"

namespace engine {

CORNER_ENUM(CanvasScaleMode, {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize});
CORNER_ENUM(CanvasScreenMatchMode, {"MatchWidthOrHeight", CanvasScreenMatchMode::MatchWidthOrHeight},
            {"Expand", CanvasScreenMatchMode::Expand}, {"Shrink", CanvasScreenMatchMode::Shrink});

CORNER_REGISTER(Canvas) {
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("uiScaleMode", &Canvas::uiScaleMode);
    // The scene name "scaleFactor" sets the constant scale, not the computed result of
    // scaleFactor().
    t.Field("scaleFactor", &Canvas::constantScaleFactor);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("screenMatchMode", &Canvas::screenMatchMode);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
        return (std::isfinite(constantScaleFactor) && constantScaleFactor > 0) ? constantScaleFactor
                                                                               : 1.0f;
    const float rw = referenceResolution.x, rh = referenceResolution.y;
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    if (!(rw > 0) || !(rh > 0) || !std::isfinite(rw) || !std::isfinite(rh) || sw <= 0 || sh <= 0)
        return 1.0f;
    // For an 800x600 reference on a 1600x600 screen the ratios are 2 and 1, so Expand gives 1 and
    // Shrink gives 2.
    if (screenMatchMode == CanvasScreenMatchMode::Expand) return std::min(sw / rw, sh / rh);
    if (screenMatchMode == CanvasScreenMatchMode::Shrink) return std::max(sw / rw, sh / rh);
    const float match =
        std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Blending logarithms makes opposite ratios cancel: ratios of 2 and 0.5 with match 0.5 give
    // exactly 1, where a plain average would give 1.25.
    const float logW = std::log2(sw / rw), logH = std::log2(sh / rh);
    return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return Vector2(static_cast<float>(Screen::width()) / s,
                   static_cast<float>(Screen::height()) / s);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* go = detail::ParentOf(gameObject()); go; go = detail::ParentOf(*go))
        if (go->GetComponent<Canvas>()) return false;
    return true;
}

// Keeps climbing after a hit, so the outermost canvas wins; without one above, the result is this
// canvas.
Canvas* Canvas::rootCanvas() {
    Canvas* found = this;
    for (GameObject* go = detail::ParentOf(gameObject()); go; go = detail::ParentOf(*go))
        if (Canvas* c = go->GetComponent<Canvas>()) found = c;
    return found;
}

// The origin is the screen centre in pixels, while the rect is in canvas units around zero. A
// 1600x900 screen at scale 2 gives an 800x450 rect starting at (-400, -225).
RectTransform::Frame Canvas::rootFrame() const {
    const float s = scaleFactor();
    const Vector2 sz = size();
    return {{static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2},
            {s, s},
            Rect(-sz.x / 2, -sz.y / 2, sz.x, sz.y)};
}

void Canvas::Awake() {
    // Called for its effect on the object, since the returned transform is not used here.
    RectTransform::Of(gameObject());
    if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize &&
        !(referenceResolution.x > 0 && referenceResolution.y > 0))
        Log::Warning("Canvas " + gameObject().name() +
                     ": referenceResolution must be positive; using a scale of 1");
}

void Canvas::OnEnable() { UISystem::Get().Register(*this); }
void Canvas::OnDisable() { UISystem::Get().Unregister(*this); }

void Canvas::ForceUpdateCanvases() { UISystem::Get().RunLayout(); }

} // namespace engine
