#pragma once
// What the audio system hands a backend once a frame: every voice that should sound, with its
// clip data, where it is in the clip, and its final left/right gains (volume, mute, listener
// volume, distance falloff and pan already applied). The main thread keeps the time; a backend
// only renders, so isPlaying and time are the same whichever backend runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

struct MixVoice {
    std::uint64_t id = 0;
    // Changes when the voice restarts or is moved (Play, time set), so a renderer jumps to
    // `position` instead of following its own cursor.
    std::uint32_t serial = 0;
    AudioClip::Samples samples;
    int channels = 1;
    int frequency = 44100;
    std::int64_t frames = 0;
    double position = 0; // in clip sample frames, as the main thread sees it this frame
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    float gainLeft = 0;
    float gainRight = 0;
};

struct MixSnapshot {
    std::vector<MixVoice> voices;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Called on the main thread after the frame's audio step. A backend copies what it keeps
    // (into storage of its own, so that a steady frame allocates nothing).
    virtual void Submit(const MixSnapshot& snapshot) = 0;
};

// Keeps nothing and renders nothing: the headless and muted runs.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    void Submit(const MixSnapshot& snapshot) override { voiceCount_ = snapshot.voices.size(); }
    std::size_t voiceCount() const { return voiceCount_; }

private:
    std::size_t voiceCount_ = 0;
};

} // namespace engine
