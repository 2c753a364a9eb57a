#pragma once
// The scene's one sound player with one clip (the till sound of a paid checkout).
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"

namespace store {

class AudioManager : public engine::Behaviour {
    CORNER_COMPONENT(AudioManager, engine::Behaviour)
public:
    // The scene's instance; reads empty once it is destroyed, so callers test it first.
    static inline engine::Ref<AudioManager> Instance;

    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> soundClip;

    void Awake() override;
    void PlaySound();
    // PlaySound on the scene's instance; with none (absent or destroyed) a warning and nothing.
    static void PlayOnInstance();
};

} // namespace store
