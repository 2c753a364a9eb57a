#pragma once
// The shop's open/closed state: two signs of which one is active, the button that toggles them
// (shown while the player looks at a sign) and the door that swings with them.
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/object/Component.h"
#include "platform/ui/Button.h"

namespace store {

class CubeSwitcher : public engine::Behaviour {
    CORNER_COMPONENT(CubeSwitcher, engine::Behaviour)
public:
    static constexpr float DoorSwingSeconds = 5.0f;

    float raycastDistance = 10;
    engine::Ref<engine::GameObject> openCube;
    engine::Ref<engine::GameObject> closeCube;
    engine::Ref<engine::Button> switchButton;
    engine::Ref<engine::GameObject> shopDoor;
    bool isOpen = false;

    void Start() override;
    void Update() override;

    void SwitchCubes();
    void UpdateIsOpen();
    std::string GetActiveCubeStatus() const;
    engine::Sequence RotateDoorTo(engine::Quaternion targetRotation);
};

} // namespace store
