#include "platform/adapters/sdl2/SdlAudioBackend.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

void Callback(void* user, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(user);
    backend->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

} // namespace

SdlAudioBackend::SdlAudioBackend(int outputRate) : mixer_(outputRate) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0 && SDL_WasInit(SDL_INIT_AUDIO)) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& why, bool acceptSilentDrivers) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // The dummy driver "plays" into nothing; treat it as having no device so time keeping and
    // logs say what really happens.
    const bool silent =
        !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
    if (silent && !(acceptSilentDrivers && driver)) {
        why = std::string("driver '") + (driver ? driver : "none") + "' has no sound output";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    SDL_AudioSpec have;
    SDL_zero(have);
    // The callback's user data is the backend, so it exists before the device; the device opens
    // paused, so the mixer can still be set to the rate the device really runs at.
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(44100));
    want.userdata = backend.get();
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->mixer_ = AudioMixer(have.freq);
    backend->device_ = id;
    SDL_PauseAudioDevice(id, 0);
    return backend;
}

void SdlAudioBackend::Submit(const MixSnapshot& snapshot) {
    std::lock_guard lock(mutex_);
    pending_.voices.assign(snapshot.voices.begin(), snapshot.voices.end());
    hasPending_ = true;
}

void SdlAudioBackend::Mix(float* out, int frames) {
    bool fresh = false;
    {
        std::lock_guard lock(mutex_);
        if (hasPending_) {
            std::swap(taken_, pending_);
            hasPending_ = false;
            fresh = true;
        }
    }
    if (fresh) mixer_.Apply(taken_);
    mixer_.Render(out, frames);
    rendered_ += frames;
}

} // namespace engine
