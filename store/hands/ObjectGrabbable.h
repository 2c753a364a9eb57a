#pragma once
// A loose object that PlayerPickUpDrop can hold: while grabbed, gravity is off and every physics
// step moves the body to the grab point.
#include "platform/object/Component.h"
#include "platform/physics/Rigidbody.h"

namespace store {

class ObjectGrabbable final : public engine::Behaviour {
    CORNER_COMPONENT(ObjectGrabbable, engine::Behaviour)
public:
    engine::Ref<engine::Rigidbody> objectRigidbody; // its own body, taken at creation
    engine::Ref<engine::Transform> objectGrabPointTransform;

    void Grab(engine::Transform* grabPoint);
    void Drop();

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace store
