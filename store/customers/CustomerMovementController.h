#pragma once
// A path customer's walk: it stops behind a customer right in front of it (while a queue zone
// has enabled this component) and while the counter volume holds it. Pause and resume go to
// the walker only when the combined state changes.
#include "platform/object/Component.h"
#include "platform/services/SplineWalker.h"

namespace store {

class CustomerMovementController : public engine::Behaviour {
    CORNER_COMPONENT(CustomerMovementController, engine::Behaviour)
public:
    float detectionDistance = 5;
    float rayHeightOffset = 1;
    engine::Ref<engine::SplineWalker> sm;
    bool isPausedByRaycast = false;
    bool isPausedByTrigger = false;
    bool isCurrentlyPaused = false;

    void Start() override;
    void Update() override;

    void PauseByTrigger();
    void ResumeFromTrigger();

private:
    void UpdateMovementState();
};

} // namespace store
