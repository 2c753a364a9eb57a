/*
 * Toggles holding with key E: a ray along this object's forward axis finds a body, PickupObject
 * prepares and parents it, and MoveObject pulls it towards HoldArea until DropObject lets go.
 * heldObj decides which way the key works and is set and cleared together with heldObjRB.
 */
#include "store/hands/PickandDrop.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Rigidbody;
using engine::RigidbodyConstraints;

CORNER_REGISTER(PickandDrop) {
    t.Field("HoldArea", &PickandDrop::HoldArea);
    t.Field("heldObj", &PickandDrop::heldObj);
    t.Field("heldObjRB", &PickandDrop::heldObjRB);
    t.Field("baby", &PickandDrop::baby);
    t.Field("pickupRange", &PickandDrop::pickupRange);
    t.Field("pickupForce", &PickandDrop::pickupForce);
}

void PickandDrop::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
        if (!heldObj) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(transform().position(), transform().forward(), hit,
                                         pickupRange) &&
                baby && baby->CompareTag("baby") && hit.rigidbody)
                PickupObject(*hit.rigidbody);
        } else {
            DropObject();
        }
    }
    // Also runs in the frame of the pickup, as heldObj is already set by then.
    if (heldObj) MoveObject();
}

void PickandDrop::PickupObject(Rigidbody& body) {
    if (!HoldArea) {
        engine::Log::Warning(gameObject().name() + ": PickandDrop: no HoldArea");
        return;
    }
    body.useGravity = false;
    // High drag damps the pull of MoveObject, so the body settles instead of swinging around the
    // hold point.
    body.drag = 10;
    body.constraints = RigidbodyConstraints::FreezeRotation;
    body.transform().SetParent(HoldArea.get());
    heldObjRB = &body;
    heldObj = &body.gameObject();
}

void PickandDrop::DropObject() {
    if (heldObjRB) {
        heldObjRB->useGravity = true;
        // Drop writes fixed values, whatever drag and constraints the body had before.
        heldObjRB->drag = 1;
        heldObjRB->constraints = RigidbodyConstraints::None;
    }
    heldObj->transform().SetParent(nullptr);
    heldObj.Reset();
    heldObjRB.Reset();
}

void PickandDrop::MoveObject() {
    if (!HoldArea || !heldObjRB) return;
    const engine::Vector3 gap = HoldArea->position() - heldObj->transform().position();
    // The force grows with the gap: at 0.5 units it is half of pickupForce. Within 0.1 units no
    // force is added, which avoids jitter.
    if (gap.magnitude() > 0.1f) heldObjRB->AddForce(gap * pickupForce);
}

} // namespace store
