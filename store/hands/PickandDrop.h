#pragma once
// A hand that takes the body in front of it on E and pulls it towards the hold area with a
// force; E again lets it go. It works only while the scene's `baby` object carries the tag
// "baby".
#include "platform/object/Component.h"
#include "platform/physics/Rigidbody.h"

namespace store {

class PickandDrop final : public engine::Behaviour {
    CORNER_COMPONENT(PickandDrop, engine::Behaviour)
public:
    engine::Ref<engine::Transform> HoldArea;
    engine::Ref<engine::GameObject> heldObj;
    engine::Ref<engine::Rigidbody> heldObjRB;
    engine::Ref<engine::GameObject> baby; // scene-set
    float pickupRange = 5;
    float pickupForce = 150;

    void Update() override;

private:
    void PickupObject(engine::Rigidbody& body);
    void DropObject();
    void MoveObject();
};

} // namespace store
