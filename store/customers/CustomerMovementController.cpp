/*
 * Merges two reasons to stop, a customer ahead and a hold from a trigger, into one pause or resume
 * of the walker. Update rewrites the ray flag each frame, the trigger calls write the other, and
 * each then runs UpdateMovementState, the only place that commands the walker.
 */
#include "store/customers/CustomerMovementController.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/object/Reflect.h"
#include "store/customers/CustomerLookAhead.h"

namespace store {

CORNER_REGISTER(CustomerMovementController) {
    t.Field("detectionDistance", &CustomerMovementController::detectionDistance);
    t.Field("rayHeightOffset", &CustomerMovementController::rayHeightOffset);
    t.Field("sm", &CustomerMovementController::sm);
    t.Field("isPausedByRaycast", &CustomerMovementController::isPausedByRaycast);
    t.Field("isPausedByTrigger", &CustomerMovementController::isPausedByTrigger);
    t.Field("isCurrentlyPaused", &CustomerMovementController::isCurrentlyPaused);
    t.Method("PauseByTrigger", &CustomerMovementController::PauseByTrigger);
    t.Method("ResumeFromTrigger", &CustomerMovementController::ResumeFromTrigger);
}

void CustomerMovementController::Start() {
    if (!sm) sm = GetComponent<engine::SplineWalker>();
}

void CustomerMovementController::Update() {
    const engine::Transform& me = transform();
    // The ray starts above the object's position: at height 0 with an offset of 1 it runs at
    // height 1.
    engine::Vector3 origin = me.position() + engine::Vector3::up() * rayHeightOffset;
    engine::RaycastHit hit;
    if (engine::Collider* other =
            CustomerLookAhead::Find(gameObject(), origin, me.forward(), detectionDistance, hit)) {
        isPausedByRaycast = true;
        UpdateMovementState();
        engine::Log::Info({"Customer detected in front: ", other->gameObject().name()});
    } else {
        isPausedByRaycast = false;
        UpdateMovementState();
    }
}

void CustomerMovementController::PauseByTrigger() {
    isPausedByTrigger = true;
    UpdateMovementState();
}

void CustomerMovementController::ResumeFromTrigger() {
    isPausedByTrigger = false;
    UpdateMovementState();
}

void CustomerMovementController::UpdateMovementState() {
    // isCurrentlyPaused stays untouched here, so a hold raised without a walker is sent on the
    // first call after one is set.
    if (!sm) return;
    bool hold = isPausedByRaycast || isPausedByTrigger;
    // With both flags set, clearing one leaves hold true and sends nothing; the walker resumes
    // when the second clears.
    if (hold && !isCurrentlyPaused) {
        sm->Pause(0);
        isCurrentlyPaused = true;
        engine::Log::Info("Movement paused");
    } else if (!hold && isCurrentlyPaused) {
        sm->Resume();
        isCurrentlyPaused = false;
        engine::Log::Info("Movement resumed");
    }
}

} // namespace store
