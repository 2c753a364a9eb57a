#pragma once
// An on/off switch: a left click flips isOn and raises onValueChanged(bool). The checkmark
// graphic is enabled exactly while on. In a ToggleGroup, turning one on turns the others off.
#include "platform/object/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    CORNER_COMPONENT(Toggle, Selectable)
public:
    Ref<Graphic> graphic; // the checkmark
    Ref<ToggleGroup> group;
    SceneEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* newGroup);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;

    bool isOn_ = true; // the scene field "isOn"; read through isOn()

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    ToggleGroup* registeredGroup_ = nullptr;
};

} // namespace engine
