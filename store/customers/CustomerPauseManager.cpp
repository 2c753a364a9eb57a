/*
 * Keeps one pause flag for the trigger and one for the ray, and sends the walker their combined
 * state after every call. Both flags have to be clear before it resumes.
 */
#include "store/customers/CustomerPauseManager.h"

#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(CustomerPauseManager) {
    t.Field("isPausedByTrigger", &CustomerPauseManager::isPausedByTrigger);
    t.Field("isPausedByRaycast", &CustomerPauseManager::isPausedByRaycast);
    t.Field("sm", &CustomerPauseManager::sm);
    t.Method("PauseByTrigger", &CustomerPauseManager::PauseByTrigger);
    t.Method("ResumeByTrigger", &CustomerPauseManager::ResumeByTrigger);
    t.Method("PauseByRaycast", &CustomerPauseManager::PauseByRaycast);
    t.Method("ResumeByRaycast", &CustomerPauseManager::ResumeByRaycast);
}

void CustomerPauseManager::Start() {
    if (!sm) sm = GetComponent<engine::SplineWalker>();
}

void CustomerPauseManager::PauseByTrigger() {
    isPausedByTrigger = true;
    Apply();
}
void CustomerPauseManager::ResumeByTrigger() {
    isPausedByTrigger = false;
    Apply();
}
void CustomerPauseManager::PauseByRaycast() {
    isPausedByRaycast = true;
    Apply();
}
void CustomerPauseManager::ResumeByRaycast() {
    isPausedByRaycast = false;
    Apply();
}

// A command goes out even when nothing changed: with both flags set, ResumeByRaycast clears its
// own and Apply sends Pause again, because the trigger still holds.
void CustomerPauseManager::Apply() {
    if (!sm) return;
    if (isPausedByTrigger || isPausedByRaycast)
        sm->Pause(0);
    else
        sm->Resume();
}

} // namespace store
