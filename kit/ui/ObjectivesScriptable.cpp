/*
 * Registers an objective's fields and the list asset that holds them, and renumbers that list.
 */
#include "kit/ui/ObjectivesScriptable.h"

namespace Corvane {

void Objective::Reflect(engine::RecordBuilder<Objective>& b) {
    b.Field("shortName", &Objective::shortName);
    b.Field("objectiveText", &Objective::objectiveText);
    b.Field("completeCount", &Objective::completeCount);
    b.Field("objectiveID", &Objective::objectiveID);
}

CORNER_REGISTER_DATA_ASSET(ObjectivesScriptable) {
    b.Field("Objectives", &ObjectivesScriptable::Objectives);
}

void ObjectivesScriptable::Reseed() {
    // An ID becomes the entry's list index, so inserting before entry 2 and reseeding turns it
    // into 3.
    for (size_t i = 0; i < Objectives.size(); ++i)
        Objectives[i].objectiveID = static_cast<int>(i);
}

} // namespace Corvane
