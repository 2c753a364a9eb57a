/*
 * Steps through levelTask by taskNo, driving the shared LevelManager. Start waits for delay, then
 * StartWithDelay places the player, hands over playerNumber and shows the current task.
 * StartNewTask closes that task, moves taskNo on and starts a sequence that activates the next
 * group at once but leaves its description and the screen UI until the wait is over. It has to be
 * called from outside; nothing here moves on by itself.
 */
#include "store/flow/TaskHandeler.h"

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "store/flow/LevelManager.h"

namespace store {

CORNER_REGISTER(TaskHandeler) {
    t.Field("levelTask", &TaskHandeler::levelTask);
    t.Field("playerNumber", &TaskHandeler::playerNumber);
    t.Field("playerSpawn", &TaskHandeler::playerSpawn);
    t.Field("delay", &TaskHandeler::delay);
    t.Field("taskNo", &TaskHandeler::taskNo);
    t.Method("StartWithDelay", &TaskHandeler::StartWithDelay);
    t.Method("StartNewTask", &TaskHandeler::StartNewTask);
}

namespace {
void PlaceAt(engine::GameObject* who, const engine::Transform& where) {
    if (who) who->transform().SetPositionAndRotation(where.position(), where.rotation());
}
void SetGroupActive(const LevelTask& task, bool active) {
    if (task.Tasks) task.Tasks->SetActive(active);
}
} // namespace

void TaskHandeler::Start() { Invoke("StartWithDelay", delay); }

LevelManager* TaskHandeler::Manager() const {
    LevelManager* manager = LevelManager::instance.get();
    if (!manager)
        engine::Log::Warning(gameObject().name() + ": TaskHandeler: no LevelManager in the scene");
    return manager;
}

// The pointer goes into levelTask, so it is good only while the vector is not resized.
LevelTask* TaskHandeler::Task(int index) {
    if (index >= 0 && index < static_cast<int>(levelTask.size()))
        return &levelTask[static_cast<size_t>(index)];
    engine::Log::Warning(gameObject().name() + ": TaskHandeler: task " + std::to_string(index) +
                         " is outside the " + std::to_string(levelTask.size()) + " tasks");
    return nullptr;
}

void TaskHandeler::StartWithDelay() {
    LevelManager* manager = Manager();
    if (!manager) return;
    // The player as the manager has it now, before the number below changes it.
    if (playerSpawn) PlaceAt(manager->CurrentPlayer(), *playerSpawn);
    manager->playerNumber = playerNumber;
    manager->PlayerEnable(0);
    manager->ScreenUIEnable();
    if (LevelTask* task = Task(taskNo)) {
        SetText(manager->taskDisc, task->TaskDiscription, *this);
        SetGroupActive(*task, true);
    }
}

void TaskHandeler::StartNewTask(float d) {
    LevelManager* manager = Manager();
    LevelTask* current = Task(taskNo);
    if (!manager || !current) return;
    if (current->PLayerPosition) PlaceAt(manager->CurrentPlayer(), *current->PLayerPosition);
    SetGroupActive(*current, false);
    // With 3 tasks, ending the last takes taskNo from 2 to 3, and the check below returns; a
    // further call finds no task 3, logs a warning and changes nothing.
    ++taskNo;
    // After the last task the list is done: its group is put away and nothing follows.
    if (taskNo >= static_cast<int>(levelTask.size())) return;
    manager->ScreenUIDisable();
    StartSequence(ActivateAfterTimeline(d));
}

engine::Sequence TaskHandeler::ActivateAfterTimeline(float d) {
    // Kept locally, since another StartNewTask during the wait would move taskNo on.
    const int index = taskNo;
    if (LevelTask* task = Task(index)) SetGroupActive(*task, true);
    co_await engine::WaitForSeconds(d);
    // Both are looked up again, as the manager or the list may have changed during the wait.
    LevelManager* manager = Manager();
    LevelTask* task = Task(index);
    if (!manager || !task) co_return;
    SetText(manager->taskDisc, task->TaskDiscription, *this);
    manager->ScreenUIEnable();
}

} // namespace store
