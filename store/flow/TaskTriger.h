#pragma once
// A volume that fires a task step when the player walks in, or ends the level.
#include "platform/object/Component.h"
#include "platform/object/SceneEvent.h"

namespace store {

class TaskTriger : public engine::Behaviour {
    CORNER_COMPONENT(TaskTriger, engine::Behaviour)
public:
    bool isButtonEnabler = false;
    float delay1 = 0;
    float delay2 = 0;
    bool levelComplet = false;
    bool fadeFlag = false;
    engine::Ref<engine::GameObject> LastCutScene;
    engine::SceneEvent trigerEvent1;
    engine::SceneEvent trigerEvent2;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Sequence WaitLevelEnd(float seconds);
};

} // namespace store
