/*
 * Registers CompleteObjective by name and has it destroy the game object that carries this
 * component.
 */
#include "kit/ui/ObjectiveNotification.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(ObjectiveNotification) {
    t.Method("CompleteObjective", &ObjectiveNotification::CompleteObjective);
}

void ObjectiveNotification::CompleteObjective() { engine::Destroy(&gameObject()); }

} // namespace Corvane
