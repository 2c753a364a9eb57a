#pragma once
// ObjectiveModel: the run-time record of one objective — its text, how many steps finish it, how
// many are done, its row in the on-screen list while shown, and whether it is finished.
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace Corvane {

class ObjectiveModel {
public:
    std::string objectiveText;
    int identifier = 0;
    int toComplete = 0;
    int completion = 0;
    engine::Ref<engine::GameObject> objective;
    bool isCompleted = false;

    ObjectiveModel() = default;
    ObjectiveModel(int id, int count, std::string text)
        : objectiveText(std::move(text)), identifier(id), toComplete(count) {}
    // A literal would otherwise take the bool constructor below.
    ObjectiveModel(int id, int count, const char* text)
        : ObjectiveModel(id, count, std::string(text)) {}
    ObjectiveModel(int id, int count, bool completed)
        : identifier(id), toComplete(count), isCompleted(completed) {}
};

} // namespace Corvane
