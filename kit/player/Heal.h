#pragma once
// Heal: a usable world object (a first-aid kit) that heals the player and is used up, unless the
// player's health is already at its cap.
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class AudioClip;
}

namespace Corvane {

class HealthManager;

class Heal : public engine::Behaviour {
    CORNER_COMPONENT(Heal, engine::Behaviour)
public:
    float HealAmout = 25;
    engine::Ref<engine::AudioClip> HealSound;
    engine::Ref<HealthManager> hm;

    void Start() override;
    void UseObject();
};

} // namespace Corvane
