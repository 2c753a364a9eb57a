/*
 * Repaints a tab's image and label as pointer events arrive; while the tab is held, hover, press
 * and exit leave the colours alone. A click sets the held flag on the clicked tab and clears it on
 * the others through Unhold, so the group's selection lives in these per-tab flags. Awake finds
 * the two graphics that later repaints use.
 */
#include "kit/ui/TabButton.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(TabButton) {
    t.Field("tabButtons", &TabButton::tabButtons);
    t.Field("holdColor", &TabButton::holdColor);
    t.Field("NormalColor", &TabButton::NormalColor);
    t.Field("HoverColor", &TabButton::HoverColor);
    t.Field("PressedColor", &TabButton::PressedColor);
    t.Field("HoldColor", &TabButton::HoldColor);
    t.Field("TextNormalColor", &TabButton::TextNormalColor);
    t.Field("TextHoverColor", &TabButton::TextHoverColor);
    t.Field("TextPressedColor", &TabButton::TextPressedColor);
    t.Field("TextHoldColor", &TabButton::TextHoldColor);
    t.Method("Unhold", &TabButton::Unhold);
}

// Either graphic may be absent, as when a tab has no children and so no text; the other is still
// coloured.
void TabButton::paint(engine::Color image, engine::Color text) {
    if (btnImg) btnImg->color = image;
    if (btnTxt) btnTxt->color = text;
}

void TabButton::Awake() {
    btnImg = GetComponent<engine::Image>();
    const auto& children = transform().children();
    if (!children.empty()) btnTxt = children.front()->gameObject().GetComponent<engine::Text>();
    if (holdColor)
        paint(HoldColor, TextHoldColor);
    else
        paint(NormalColor, TextNormalColor);
}

void TabButton::OnPointerDown(engine::PointerEventData&) {
    if (!holdColor) paint(PressedColor, TextPressedColor);
}

void TabButton::OnPointerEnter(engine::PointerEventData&) {
    if (!holdColor) paint(HoverColor, TextHoverColor);
}

void TabButton::OnPointerExit(engine::PointerEventData&) {
    if (!holdColor) paint(NormalColor, TextNormalColor);
}

void TabButton::OnPointerClick(engine::PointerEventData&) {
    holdColor = true;
    // The list may include this tab itself, which is skipped so that the click does not release
    // the tab it has just held.
    for (auto& other : tabButtons)
        if (other && other.get() != this) other->Unhold();
    paint(HoldColor, TextHoldColor);
}

void TabButton::Unhold() {
    holdColor = false;
    paint(NormalColor, TextNormalColor);
}

} // namespace Corvane
