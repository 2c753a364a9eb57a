#pragma once
// DelayEffect: the weapon holder lags a little behind camera turns (sway), while the cursor is
// locked and it is enabled (the examine mode switches it off).
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"

namespace Corvane {

class DelayEffect : public engine::Behaviour {
    CORNER_COMPONENT(DelayEffect, engine::Behaviour)
public:
    float amount = 0.02f;
    float maxAmount = 0.03f;
    float smooth = 3;
    engine::Vector3 def{};
    bool isEnabled = false;

    void Start() override;
    void Update() override;
};

} // namespace Corvane
