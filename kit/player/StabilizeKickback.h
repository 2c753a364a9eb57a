#pragma once
// Eases a transform's local rotation back to rest after the frame's updates: it returns the
// camera and weapon tilt of the player's fall jolt.
#include "platform/object/Component.h"

namespace Corvane {

class StabilizeKickback : public engine::Behaviour {
    CORNER_COMPONENT(StabilizeKickback, engine::Behaviour)
public:
    float returnSpeed = 2;
    engine::Ref<engine::Transform> myTransform;

    void LateUpdate() override;
};

} // namespace Corvane
