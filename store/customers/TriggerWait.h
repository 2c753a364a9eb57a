#pragma once
// A timed stop along a path: a customer that walks in is paused for pauseDuration and sent on
// explicitly after resumeDelay.
#include "platform/object/Component.h"
#include "platform/services/SplineWalker.h"

namespace store {

class TriggerWait : public engine::Behaviour {
    CORNER_COMPONENT(TriggerWait, engine::Behaviour)
public:
    float pauseDuration = 3;
    float resumeDelay = 2;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Sequence ResumeAfterDelay(engine::Ref<engine::SplineWalker> walker);
};

} // namespace store
