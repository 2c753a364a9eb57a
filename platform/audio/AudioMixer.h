#pragma once
// The renderer of the device backend: follows the voices of the latest snapshot with its own
// cursors and mixes them into interleaved stereo floats. It runs on the audio thread; nothing in
// it touches game objects. Pitch is applied by resampling (linear interpolation), so pitch 2 plays
// the clip twice as fast and an octave up.
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class AudioMixer {
public:
    explicit AudioMixer(int outputRate = 44100)
        : outputRate_(outputRate > 0 ? outputRate : 44100) {}

    int outputRate() const { return outputRate_; }
    // Takes the voices of a new snapshot: new voices (or restarted ones) start at the snapshot's
    // position, known ones keep their own cursor, voices missing from it stop.
    void Apply(const MixSnapshot& snapshot);
    // Fills `frames` stereo frames (2 floats each), clipped to [-1, 1].
    void Render(float* out, int frames);
    int playingCount() const;

private:
    struct Playing {
        MixVoice voice;
        double cursor = 0;
        float gainLeft = 0, gainRight = 0; // what the last render ended on, for smooth changes
        bool finished = false;
    };
    int outputRate_;
    std::vector<Playing> playing_;
};

} // namespace engine
