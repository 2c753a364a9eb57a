#pragma once
// The authored objective list of a scene (a data asset, assets/data/Objectives_SCENE.json).
// Texts may hold {0} (steps done) and {1} (steps needed).
#include <string>
#include <vector>

#include "platform/scene/DataAsset.h"

namespace Corvane {

struct Objective {
    std::string shortName; // a label for authors
    std::string objectiveText;
    int completeCount = 1;
    int objectiveID = 0;

    static void Reflect(engine::RecordBuilder<Objective>& b);
};

class ObjectivesScriptable : public engine::DataAsset {
    CORNER_DATA_ASSET(ObjectivesScriptable)
public:
    std::vector<Objective> Objectives;
    // Each objective's ID becomes its index in the list.
    void Reseed();
};

} // namespace Corvane
