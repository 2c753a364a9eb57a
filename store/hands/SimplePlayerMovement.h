#pragma once
// A plain first-person walker: the move axes walk the character controller (with gravity),
// "Mouse X" turns it and "Mouse Y" pitches the camera between 60 degrees down and 60 up.
#include "platform/object/Component.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace store {

class SimplePlayerMovement final : public engine::Behaviour {
    CORNER_COMPONENT(SimplePlayerMovement, engine::Behaviour)
public:
    engine::Ref<engine::CharacterController> character;
    float moveSpeed = 4;
    engine::Ref<engine::Camera> characterCamera;
    float camSpeed = 40;

    // The camera's next pitch: below 180 at most 60, above 180 at least 300.
    static float ClampPitch(float degrees);

    void Start() override;
    void Update() override;
};

} // namespace store
