#include "platform/services/ServicesSystem.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/services/Ads.h"
#include "platform/services/SplineWalker.h"
#include "platform/services/Timeline.h"

namespace engine {

ServicesSystem& ServicesSystem::Get() {
    static ServicesSystem system;
    return system;
}


void ServicesSystem::Add(SplineWalker* walker) {
    if (std::find(walkers_.begin(), walkers_.end(), walker) == walkers_.end())
        walkers_.push_back(walker);
}

void ServicesSystem::Remove(SplineWalker* walker) { std::erase(walkers_, walker); }

void ServicesSystem::Add(Timeline* timeline) {
    if (std::find(timelines_.begin(), timelines_.end(), timeline) == timelines_.end())
        timelines_.push_back(timeline);
}

void ServicesSystem::Remove(Timeline* timeline) { std::erase(timelines_, timeline); }

void ServicesSystem::FrameUpdate(float dt) {
    Ads::Update();
    // End events and activation tracks run game code that may enable, disable or destroy any of
    // these, so walk a snapshot of weak references and skip what has gone or been disabled.
    // The snapshots keep their storage from frame to frame.
    stepWalkers_.assign(walkers_.begin(), walkers_.end());
    for (auto& w : stepWalkers_)
        if (w && w->isActiveAndEnabled()) w->Step(dt);
    stepWalkers_.clear();
    stepTimelines_.assign(timelines_.begin(), timelines_.end());
    for (auto& t : stepTimelines_)
        if (t && t->isActiveAndEnabled())
            t->Advance(t->useUnscaledTime ? Time::unscaledDeltaTime() : dt);
    stepTimelines_.clear();
}

} // namespace engine
