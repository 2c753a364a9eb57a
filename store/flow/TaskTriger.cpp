/*
 * Reacts to colliders entering and leaving a volume. With levelComplet set, an entry only opens
 * the closing cut-scene; otherwise the player's entry passes this volume's delays and events to
 * the LevelManager and calls its TaskButtonPress, and an exit hides the manager's task button.
 */
#include "store/flow/TaskTriger.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/object/Reflect.h"
#include "store/flow/LevelManager.h"

namespace store {

CORNER_REGISTER(TaskTriger) {
    t.Field("isButtonEnabler", &TaskTriger::isButtonEnabler);
    t.Field("delay1", &TaskTriger::delay1);
    t.Field("delay2", &TaskTriger::delay2);
    t.Field("levelComplet", &TaskTriger::levelComplet);
    t.Field("fadeFlag", &TaskTriger::fadeFlag);
    t.Field("LastCutScene", &TaskTriger::LastCutScene);
    t.Field("trigerEvent1", &TaskTriger::trigerEvent1);
    t.Field("trigerEvent2", &TaskTriger::trigerEvent2);
}

void TaskTriger::OnTriggerEnter(engine::Collider& other) {
    // Tested before the tag, so this branch runs for any collider, not just the player.
    if (levelComplet) {
        // The closing cut-scene shows at once; the wait itself has no further effect.
        StartSequence(WaitLevelEnd(delay1));
        // A delay1 of 0 leaves the cut-scene off.
        if (delay1 != 0 && LastCutScene) LastCutScene->SetActive(true);
        return;
    }
    if (!other.CompareTag("Player") || isButtonEnabler) return;
    LevelManager* manager = LevelManager::instance.get();
    if (!manager) {
        engine::Log::Warning(gameObject().name() + ": TaskTriger: no LevelManager in the scene");
        return;
    }
    // The manager holds one set of these values, and TaskButtonPress gets no arguments, so they
    // must be in place before the call.
    manager->TaskDelay1 = delay1;
    manager->triggerEvent1 = trigerEvent1;
    manager->TaskDelay2 = delay2;
    manager->triggerEvent2 = trigerEvent2;
    manager->TaskButtonPress();
    if (fadeFlag) manager->FadeScreen();
}

void TaskTriger::OnTriggerExit(engine::Collider& other) {
    LevelManager* manager = LevelManager::instance.get();
    if (!manager) {
        engine::Log::Warning(gameObject().name() + ": TaskTriger: no LevelManager in the scene");
        return;
    }
    if (manager->TaskButton) manager->TaskButton->SetActive(false);
}

engine::Sequence TaskTriger::WaitLevelEnd(float seconds) {
    co_await engine::WaitForSeconds(seconds);
}

} // namespace store
