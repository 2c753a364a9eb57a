#pragma once
// Moves an audio source on a circle around the listener for a circling sound.
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"

namespace store {

class Audio3DMover : public engine::Behaviour {
    CORNER_COMPONENT(Audio3DMover, engine::Behaviour)
public:
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> listener;
    float radius = 5;
    float speed = 1;
    // Radians for the placement; it wraps back to 0 only at 360, as the sound was tuned with.
    float angle = 0;

    void Update() override;
};

} // namespace store
