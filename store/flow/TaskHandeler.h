#pragma once
// Runs an ordered list of tasks: each shows its description and keeps its group of objects
// active while it runs.
#include <vector>

#include "platform/object/Component.h"
#include "store/flow/LevelTask.h"

namespace store {

class LevelManager;

class TaskHandeler : public engine::Behaviour {
    CORNER_COMPONENT(TaskHandeler, engine::Behaviour)
public:
    std::vector<LevelTask> levelTask;
    int playerNumber = 0;
    engine::Ref<engine::Transform> playerSpawn;
    float delay = 0;
    int taskNo = 0;

    void Start() override;
    void StartWithDelay();
    void StartNewTask(float d);

private:
    LevelTask* Task(int index);
    LevelManager* Manager() const;
    engine::Sequence ActivateAfterTimeline(float d);
};

} // namespace store
