/*
 * Holds an on/off state, shows it by enabling a graphic and keeps it in step with an optional
 * group. Clicks and setters meet in Set, which lets the group have its say before the graphic and
 * the event follow. Registration with the group lasts while the toggle is enabled.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

#include "platform/object/Reflect.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

CORNER_REGISTER(Toggle) {
    t.Field("isOn", &Toggle::isOn_);
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() {
    Selectable::Awake();
    UpdateGraphic();
}

void Toggle::OnEnable() {
    SetGroup(group.get());
    UpdateGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // group itself is kept, so OnEnable can register with it again.
    if (registeredGroup_) registeredGroup_->UnregisterToggle(*this);
    registeredGroup_ = nullptr;
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    if (registeredGroup_ && registeredGroup_ != newGroup) registeredGroup_->UnregisterToggle(*this);
    group = Ref<ToggleGroup>(newGroup);
    registeredGroup_ = nullptr;
    // A toggle that is not active only stores the group; OnEnable registers it later.
    if (newGroup && isActiveAndEnabled()) {
        newGroup->RegisterToggle(*this);
        registeredGroup_ = newGroup;
        if (isOn_) newGroup->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    isOn_ = on;
    ToggleGroup* g = group.get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle of a group that must keep one on cannot be switched off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    UpdateGraphic();
    // before was read ahead of the group check, so a switch-off that the group refuses goes true,
    // false, true and raises no event.
    if (notify && isOn_ != before) onValueChanged.Invoke(Variant(isOn_));
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

} // namespace engine
