#pragma once
// The sound-device backend: opens SDL's audio subsystem and a stereo float device, and mixes
// every voice of the latest snapshot in the device callback. The main thread hands snapshots over
// under a mutex; the callback only renders (the time of every source stays on the main thread).
// SDL itself is included only by the source file.
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    // A backend without a device: Mix() is driven by hand (tests, offline rendering).
    explicit SdlAudioBackend(int outputRate = 44100);
    ~SdlAudioBackend() override;

    // Opens the default device; null with the reason when there is none (no sound card, the
    // dummy driver, an open that fails).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& why);

    const char* name() const override { return "sdl"; }
    void Submit(MixSnapshot snapshot) override;

    // The callback's work: fills `frames` interleaved stereo float frames.
    void Mix(float* out, int frames);
    int outputRate() const { return mixer_.outputRate(); }
    bool hasDevice() const { return device_ != 0; }

private:
    std::mutex mutex_;
    MixSnapshot pending_;
    bool hasPending_ = false;
    AudioMixer mixer_;
    unsigned device_ = 0;
};

} // namespace engine
