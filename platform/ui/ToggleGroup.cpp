/*
 * Holds the toggles that register with it and switches them through Toggle::Set. Where toggles
 * must go off whatever the group's rule, allowSwitchOff is raised for the call and then put back
 * to its earlier value. Entries in the list can become null, so each walk tests for that or clears
 * them out first.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/object/Reflect.h"
#include "platform/ui/Toggle.h"

namespace engine {

CORNER_REGISTER(ToggleGroup) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](auto& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (auto& t : toggles_)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff = allow;
}

void ToggleGroup::RegisterToggle(Toggle& t) {
    Ref<Toggle> ref(t);
    if (std::find(toggles_.begin(), toggles_.end(), ref) == toggles_.end()) toggles_.push_back(ref);
}

void ToggleGroup::UnregisterToggle(Toggle& t) {
    // Entries that have become null are dropped along with t.
    std::erase_if(toggles_, [&](const Ref<Toggle>& x) { return !x || x.get() == &t; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on, bool sendCallback) {
    // Walks a copy, because listeners run by Set may register or unregister toggles and so change
    // toggles_ during the loop.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_)) {
        if (!t || t.get() == &on || !t->isOn()) continue;
        const bool allow = allowSwitchOff;
        allowSwitchOff = true; // turning the others off is always allowed
        t->Set(false, sendCallback);
        allowSwitchOff = allow;
    }
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& x) { return !x; });
    if (allowSwitchOff || toggles_.empty()) return;
    // With toggles off, on, on in the list, the second stays on and the third is turned off; with
    // none on, the first is turned on and its listeners are told.
    auto on = ActiveToggles();
    if (on.empty())
        toggles_.front()->Set(true, true);
    else
        NotifyToggleOn(*on.front());
}

// In Start, once every toggle of the scene has registered.
void ToggleGroup::Start() { EnsureValidState(); }

} // namespace engine
