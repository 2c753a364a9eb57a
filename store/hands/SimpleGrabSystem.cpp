/*
 * Carries one PickableItem at a time, with pickedItem deciding whether a press of E takes or
 * drops. PickItem freezes the item's body and parents it to the slot; DropItem undoes both and
 * adds a push.
 */
#include "store/hands/SimpleGrabSystem.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Vector3;

CORNER_REGISTER(SimpleGrabSystem) {
    t.Field("characterCamera", &SimpleGrabSystem::characterCamera);
    t.Field("slot", &SimpleGrabSystem::slot);
    t.Field("pickedItem", &SimpleGrabSystem::pickedItem);
}

void SimpleGrabSystem::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::E)) return;
    if (pickedItem) {
        DropItem(*pickedItem);
        return;
    }
    if (!characterCamera) return;
    engine::Ray ray = characterCamera->ViewportPointToRay({0.5f, 0.5f, 0});
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, 1.5f) && hit.transform)
        if (auto* item = hit.transform->GetComponent<PickableItem>()) PickItem(*item);
}

void SimpleGrabSystem::PickItem(PickableItem& item) {
    // Both this check and the one for the body come before pickedItem is set, so a refused item is
    // left untouched and the hand stays empty.
    if (!slot) {
        engine::Log::Warning(gameObject().name() + ": SimpleGrabSystem: no slot to hold items");
        return;
    }
    engine::Rigidbody* body = item.Rb();
    if (!body) return; // nothing to hold still
    pickedItem = &item;
    body->isKinematic = true;
    body->velocity = Vector3::zero();
    body->angularVelocity = Vector3::zero();
    item.transform().SetParent(slot.get());
    // Zero local position and angles, set after the parenting, put the item exactly on the slot
    // with the slot's orientation.
    item.transform().SetLocalPosition(Vector3::zero());
    item.transform().SetLocalEulerAngles(Vector3::zero());
}

void SimpleGrabSystem::DropItem(PickableItem& item) {
    // Only the reference is emptied; item refers to the component itself and stays usable below.
    pickedItem.Reset();
    item.transform().SetParent(nullptr);
    if (engine::Rigidbody* body = item.Rb()) {
        // Must come before the push, because a kinematic body does not respond to forces.
        body->isKinematic = false;
        // VelocityChange ignores mass, so light and heavy items alike gain 2 units per second
        // along their own forward direction.
        body->AddForce(item.transform().forward() * 2.0f, engine::ForceMode::VelocityChange);
    }
}

} // namespace store
