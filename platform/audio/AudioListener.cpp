/*
 * Guards the global listener volume, and adds or removes each listener in the audio system as it
 * is enabled or disabled.
 */
#include "platform/audio/AudioListener.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(AudioListener) {}

void AudioListener::SetVolume(float volume) {
    // NaN fails every ordered comparison, so it is refused before the clamp.
    if (std::isnan(volume)) {
        Log::Warning("AudioListener.volume: NaN is not a volume; it stays " + ToString(volume_));
        return;
    }
    volume_ = Mathf::Clamp01(volume);
}

void AudioListener::OnEnable() { AudioSystem::Get().RegisterListener(this); }
void AudioListener::OnDisable() { AudioSystem::Get().UnregisterListener(this); }

} // namespace engine
