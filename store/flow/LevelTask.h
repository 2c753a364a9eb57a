#pragma once
// One entry of a task list: the text shown while it runs, its group of objects, and where the
// player stands when the task is left (may be unset).
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/object/Transform.h"
#include "platform/object/FieldTraits.h"

namespace store {

struct LevelTask {
    std::string TaskDiscription;
    engine::Ref<engine::GameObject> Tasks;
    engine::Ref<engine::Transform> PLayerPosition;

    static void Reflect(engine::RecordBuilder<LevelTask>& b);
};

} // namespace store
