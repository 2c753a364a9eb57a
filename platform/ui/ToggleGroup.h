#pragma once
// Radio-button behaviour for the toggles that name it as their group: at most one is on, and
// unless allowSwitchOff, exactly one stays on.
#include <vector>

#include "platform/object/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Behaviour {
    CORNER_COMPONENT(ToggleGroup, Behaviour)
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

    void RegisterToggle(Toggle& t);
    void UnregisterToggle(Toggle& t);
    // Turns the others off when `t` turned on.
    void NotifyToggleOn(Toggle& t, bool sendCallback = true);
    // Without allowSwitchOff, keeps one toggle on (the first that is on, or the first).
    void EnsureValidState();

    void Start() override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

} // namespace engine
