/*
 * Turns presses into one held key, tracking pointers by id so that the key goes down with the
 * first finger and up with the last.
 */
#include "platform/ui/touch/TouchButton.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(TouchButton) { t.Field("key", &TouchButton::key); }

void TouchButton::Awake() {
    if (key == KeyCode::None)
        Log::Warning("TouchButton " + gameObject().name() + " has no key; it presses nothing");
}

void TouchButton::OnPointerDown(PointerEventData& e) {
    if (key == KeyCode::None) return;
    const bool first = pointers_.empty();
    pointers_.insert(e.pointerId);
    if (first) {
        // Remembered so that the release matches the press even if key changes in between.
        heldKey_ = key;
        Input::SetKeyHeldNow(heldKey_, true);
    }
}

void TouchButton::OnPointerUp(PointerEventData& e) {
    // A pointer that did not press here is ignored.
    if (!pointers_.erase(e.pointerId) || !pointers_.empty()) return;
    Input::SetKeyHeldNow(heldKey_, false);
}

void TouchButton::OnDisable() {
    if (pointers_.empty()) return;
    pointers_.clear();
    Input::SetKeyHeldNow(heldKey_, false);
}

} // namespace engine
