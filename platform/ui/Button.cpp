/*
 * Turns a left click or a direct Press into one onClick event, provided the control is
 * interactable.
 */
#include "platform/ui/Button.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Button) {
    t.Field("onClick", &Button::onClick);
    t.Method("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

} // namespace engine
