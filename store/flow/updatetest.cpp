/*
 * Start scans Heights once for new highs, while Update moves the object on its own and shares no
 * state with that scan.
 */
#include "store/flow/updatetest.h"

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(updatetest) {
    t.Field("jumps", &updatetest::jumps);
    t.Field("previousheight", &updatetest::previousheight);
    t.Field("Heights", &updatetest::Heights);
    t.Field("target", &updatetest::target);
    t.Method("Start", &updatetest::Start);
}

void updatetest::Start() {
    for (int height : Heights) {
        // Compares with the highest value so far, not the neighbour: the default list rises at 10,
        // 50, 70 and 90, so jumps ends at 4.
        if (height > previousheight) {
            ++jumps;
            previousheight = height;
            engine::Log::Info("previousheight" + std::to_string(previousheight));
        }
    }
}

void updatetest::Update() {
    if (!target) return;
    engine::Vector3 here = transform().position();
    engine::Vector3 goal = target->position();
    // Closes in at 10 units per second and rests once within 5 units.
    if (engine::Vector3::Distance(here, goal) > 5.0f)
        transform().SetPosition(
            engine::Vector3::MoveTowards(here, goal, 10.0f * engine::Time::deltaTime()));
}

} // namespace store
