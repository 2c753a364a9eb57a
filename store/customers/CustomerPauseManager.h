#pragma once
// A plainer pause switch for a path customer's walker: no memory of the last command, no log.
#include "platform/object/Component.h"
#include "platform/services/SplineWalker.h"

namespace store {

class CustomerPauseManager : public engine::Behaviour {
    CORNER_COMPONENT(CustomerPauseManager, engine::Behaviour)
public:
    bool isPausedByTrigger = false;
    bool isPausedByRaycast = false;
    engine::Ref<engine::SplineWalker> sm;

    void Start() override;
    void PauseByTrigger();
    void ResumeByTrigger();
    void PauseByRaycast();
    void ResumeByRaycast();

private:
    void Apply();
};

} // namespace store
