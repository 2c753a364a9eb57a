/*
 * Casts a ray along the main camera's view each frame and shows the button only if the collider
 * hit belongs to this very object. A miss within distance, another object in front or no main
 * camera hides it.
 */
#include "store/hands/CanvasRaycastHandler.h"

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(CanvasRaycastHandler) {
    t.Field("yourButton", &CanvasRaycastHandler::yourButton);
    t.Field("distance", &CanvasRaycastHandler::distance);
}

void CanvasRaycastHandler::Update() {
    if (!yourButton) return;
    bool onMe = false;
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::RaycastHit hit;
        const engine::Transform& eye = camera->transform();
        if (engine::Physics::Raycast(eye.position(), eye.forward(), hit, distance) && hit.collider)
            onMe = &hit.collider->gameObject() == &gameObject();
    }
    // Written every frame, so a state set elsewhere lasts only until the next Update.
    yourButton->gameObject().SetActive(onMe);
}

} // namespace store
