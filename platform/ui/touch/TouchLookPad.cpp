/*
 * Follows one left-button pointer from press to release and turns its motion into axis deltas;
 * other pointers are ignored until that one lets go.
 */
#include "platform/ui/touch/TouchLookPad.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(TouchLookPad) {
    t.Field("sensitivity", &TouchLookPad::sensitivity);
    t.Field("horizontalAxis", &TouchLookPad::horizontalAxis);
    t.Field("verticalAxis", &TouchLookPad::verticalAxis);
}

// Without the threshold, small first movements reach OnDrag too.
void TouchLookPad::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void TouchLookPad::OnPointerDown(PointerEventData& e) {
    if (held_ || e.button != PointerButton::Left) return;
    held_ = true;
    pointer_ = e.pointerId;
}

void TouchLookPad::OnDrag(PointerEventData& e) {
    if (!held_ || e.pointerId != pointer_ || !std::isfinite(sensitivity)) return;
    // At the default sensitivity of 0.1, a move of 20 pixels to the right adds 2 to the horizontal
    // axis.
    Input::AddAxisDeltaNow(horizontalAxis, e.delta.x * sensitivity);
    Input::AddAxisDeltaNow(verticalAxis, e.delta.y * sensitivity);
}

void TouchLookPad::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointer_) held_ = false;
}

} // namespace engine
