#pragma once
// ObjectiveNotification: removes its own notice; bound to an event of the notice's template.
#include "platform/object/Component.h"

namespace Corvane {

class ObjectiveNotification : public engine::Behaviour {
    CORNER_COMPONENT(ObjectiveNotification, engine::Behaviour)
public:
    void CompleteObjective();
};

} // namespace Corvane
