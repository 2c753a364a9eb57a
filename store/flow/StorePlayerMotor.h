#pragma once
// A small first-person motor for the store until the kit's player controller takes over: walk on
// "Horizontal"/"Vertical" through the character controller, turn on "Mouse X", look up and down
// on "Mouse Y" with the camera.
#include "platform/object/Component.h"

namespace store {

class StorePlayerMotor : public engine::Behaviour {
    CORNER_COMPONENT(StorePlayerMotor, engine::Behaviour)
public:
    float speed = 3.5f;                         // units per second
    float lookSpeed = 2.0f;                     // degrees per unit of mouse axis
    engine::Ref<engine::Transform> cameraPivot; // pitches; default: the first child

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0;
    float pitch_ = 0;
};

} // namespace store
