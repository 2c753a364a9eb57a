/*
 * Holding works by following: Grab stores a transform, and FixedUpdate moves the body to its
 * current position until Drop clears it.
 */
#include "store/hands/ObjectGrabbable.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(ObjectGrabbable) {
    t.Field("objectRigidbody", &ObjectGrabbable::objectRigidbody);
    t.Field("objectGrabPointTransform", &ObjectGrabbable::objectGrabPointTransform);
}

void ObjectGrabbable::Awake() { objectRigidbody = GetComponent<engine::Rigidbody>(); }

void ObjectGrabbable::Grab(engine::Transform* grabPoint) {
    objectGrabPointTransform = grabPoint;
    if (!objectRigidbody) return;
    // Clears the motion from before the grab, which would otherwise still act on the held body.
    objectRigidbody->velocity = engine::Vector3::zero();
    objectRigidbody->angularVelocity = engine::Vector3::zero();
    objectRigidbody->useGravity = false;
}

void ObjectGrabbable::Drop() {
    objectGrabPointTransform.Reset();
    if (objectRigidbody) objectRigidbody->useGravity = true;
}

void ObjectGrabbable::FixedUpdate() {
    // Both refs are tested each step, because either object can be destroyed while held.
    if (objectGrabPointTransform && objectRigidbody)
        objectRigidbody->MovePosition(objectGrabPointTransform->position());
}

} // namespace store
