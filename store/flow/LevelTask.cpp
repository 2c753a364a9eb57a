/*
 * Registers the fields of a task entry under the names used to reflect it.
 */
#include "store/flow/LevelTask.h"

namespace store {

void LevelTask::Reflect(engine::RecordBuilder<LevelTask>& b) {
    b.Field("TaskDiscription", &LevelTask::TaskDiscription);
    b.Field("Tasks", &LevelTask::Tasks);
    b.Field("PLayerPosition", &LevelTask::PLayerPosition);
}

} // namespace store
