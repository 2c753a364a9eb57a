/*
 * Lets one key both take and release a grabbable object, with objectGrabbable as the only state.
 * An empty reference makes the press cast a ray from the camera transform; a set one makes it a
 * release. How the object follows the grab point is left to its own Grab and Drop.
 */
#include "store/hands/PlayerPickUpDrop.h"

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(PlayerPickUpDrop) {
    t.Field("playerCameraTransform", &PlayerPickUpDrop::playerCameraTransform);
    t.Field("objectGrabPointTransform", &PlayerPickUpDrop::objectGrabPointTransform);
    t.Field("objectGrabbable", &PlayerPickUpDrop::objectGrabbable);
}

void PlayerPickUpDrop::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::E)) return;
    if (objectGrabbable) {
        objectGrabbable->Drop();
        objectGrabbable.Reset();
        // Returning here keeps the same press from grabbing the object again at once.
        return;
    }
    if (!playerCameraTransform) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(playerCameraTransform->position(),
                                 playerCameraTransform->forward(), hit, 2.0f) &&
        hit.transform) {
        // Anything hit without an ObjectGrabbable is ignored, and the hand stays empty.
        if (auto* grabbable = hit.transform->GetComponent<ObjectGrabbable>()) {
            objectGrabbable = grabbable;
            grabbable->Grab(objectGrabPointTransform.get());
        }
    }
}

} // namespace store
