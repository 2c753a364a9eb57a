/*
 * Plays one clip through one source, for callers that hold no reference to the manager. Awake
 * publishes the instance, so PlayOnInstance finds none before that and only warns.
 */
#include "store/flow/AudioManager.h"

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(AudioManager) {
    t.Field("audioSource", &AudioManager::audioSource);
    t.Field("soundClip", &AudioManager::soundClip);
    t.Method("PlaySound", &AudioManager::PlaySound);
}

void AudioManager::Awake() { Instance = this; }

void AudioManager::PlayOnInstance() {
    if (AudioManager* manager = Instance.get()) {
        manager->PlaySound();
        return;
    }
    engine::Log::Warning("AudioManager: no instance in the scene; the sound is skipped");
}

void AudioManager::PlaySound() {
    if (!audioSource || !soundClip) {
        engine::Log::Warning("AudioSource or AudioClip is not assigned.");
        return;
    }
    // Assigned on each play, so the source's earlier clip does not matter.
    audioSource->clip = soundClip;
    audioSource->Play();
}

} // namespace store
