#pragma once
// The sound-device backend: opens SDL's audio subsystem and a stereo float device, and mixes
// every voice of the latest snapshot in the device callback. The main thread hands snapshots over
// under a mutex; the callback only renders (the time of every source stays on the main thread).
// SDL itself is included only by the source file.
#include <atomic>
#include <cstdint>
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
    // dummy driver, an open that fails). `acceptSilentDrivers` lets the dummy driver through, so
    // tests can run the real device thread on a machine without sound.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& why,
                                                 bool acceptSilentDrivers = false);

    const char* name() const override { return "sdl"; }
    void Submit(const MixSnapshot& snapshot) override;

    // The callback's work: fills `frames` interleaved stereo float frames.
    void Mix(float* out, int frames);
    int outputRate() const { return mixer_.outputRate(); }
    bool hasDevice() const { return device_ != 0; }
    // Frames rendered so far (by the device thread or by hand).
    std::int64_t renderedFrames() const { return rendered_.load(); }

private:
    std::mutex mutex_;
    MixSnapshot pending_;
    MixSnapshot taken_; // the audio thread's copy; swapped with pending_, so both keep storage
    bool hasPending_ = false;
    AudioMixer mixer_;
    std::atomic<std::int64_t> rendered_{0};
    unsigned device_ = 0;
};

} // namespace engine
