/*
 * Tracks one pointer from press to release. The press fixes an origin, each drag passes its offset
 * from there to Apply, which sets both axes and the knob, and Release puts everything back to
 * rest.
 */
#include "platform/ui/touch/TouchMoveStick.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(TouchMoveStick) {
    t.Field("radius", &TouchMoveStick::radius);
    t.Field("deadZone", &TouchMoveStick::deadZone);
    t.Field("floating", &TouchMoveStick::floating);
    t.Field("knob", &TouchMoveStick::knob);
    t.Field("horizontalAxis", &TouchMoveStick::horizontalAxis);
    t.Field("verticalAxis", &TouchMoveStick::verticalAxis);
}

void TouchMoveStick::Awake() {
    // Written as a negated comparison so that NaN is caught as well.
    if (!(radius > 0) || !std::isfinite(radius))
        Log::Warning("TouchMoveStick " + gameObject().name() +
                     ": radius must be positive; the "
                     "stick stays at rest");
    for (auto* name : {&horizontalAxis, &verticalAxis})
        if (!Input::IsKnownAxis(*name))
            Log::Warning("TouchMoveStick " + gameObject().name() + ": Input Axis " + *name +
                         " is not setup.");
}

void TouchMoveStick::OnDisable() { Release(); }

void TouchMoveStick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void TouchMoveStick::OnPointerDown(PointerEventData& e) {
    if (held_ || e.button != PointerButton::Left) return;
    held_ = true;
    pointer_ = e.pointerId;
    auto* rt = GetComponent<RectTransform>();
    origin_ = (floating || !rt) ? e.position : rt->screenRect().center();
    // A floating stick starts at zero offset, while a fixed one pressed off centre gives a value
    // at once.
    Apply(e.position - origin_);
}

void TouchMoveStick::OnDrag(PointerEventData& e) {
    if (!held_ || e.pointerId != pointer_) return;
    Apply(e.position - origin_);
}

void TouchMoveStick::OnPointerUp(PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Release();
}

void TouchMoveStick::Apply(Vector2 offset) {
    auto* rt = GetComponent<RectTransform>();
    const float pixelsPerUnit = rt ? std::abs(rt->pixelScale().x) : 1.0f;
    // Pointer offsets are in pixels and radius is in canvas units, so the radius is converted
    // before the two are compared.
    const float r = radius * pixelsPerUnit;
    Vector2 v{};
    if (r > 0 && std::isfinite(r)) {
        v = Vector2::ClampMagnitude(offset / r, 1.0f);
        const float m = v.magnitude();
        // The cap at 0.99 keeps the divisor 1 - dz above zero.
        const float dz = std::isfinite(deadZone) ? std::clamp(deadZone, 0.0f, 0.99f) : 0.0f;
        // With radius 60 at scale 1 and dead zone 0.1, an offset of 33 pixels gives m = 0.55 and a
        // final length of 0.45 / 0.9 = 0.5. The m <= dz case also avoids dividing by zero at the
        // centre.
        v = m <= dz ? Vector2{} : v * ((m - dz) / (1.0f - dz) / m);
    }
    value_ = v;
    Input::SetHeldAxis(horizontalAxis, v.x);
    Input::SetHeldAxis(verticalAxis, v.y);
    if (RectTransform* k = knob.get()) {
        // The knob follows the finger, kept within the radius (in the knob's parent units).
        const Vector2 clamped = Vector2::ClampMagnitude(offset, r);
        const float kScale = std::abs(k->pixelScale().x);
        k->anchoredPosition = kScale > 0 ? clamped / kScale : Vector2{};
    }
}

void TouchMoveStick::Release() {
    // Disabling a stick that nobody holds leaves the axes untouched.
    if (!held_) return;
    held_ = false;
    value_ = Vector2{};
    Input::SetHeldAxis(horizontalAxis, 0);
    Input::SetHeldAxis(verticalAxis, 0);
    if (RectTransform* k = knob.get()) k->anchoredPosition = Vector2{};
}

} // namespace engine
