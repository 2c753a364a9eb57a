/*
 * Turns voice snapshots into stereo samples. Apply matches incoming voices by id with those
 * already held; Render moves a fractional cursor through each clip, interpolates, applies gains
 * and sums into the output. Both work on the same list without locking, so their calls must not
 * overlap.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioMixer::Apply(const MixSnapshot& snapshot) {
    std::vector<Playing> next;
    next.reserve(snapshot.voices.size());
    for (const MixVoice& v : snapshot.voices) {
        auto known = std::find_if(playing_.begin(), playing_.end(),
                                  [&](const Playing& p) { return p.voice.id == v.id; });
        Playing p;
        // With the same id and serial, the cursor, last gains and finished flag carry over. A new
        // serial resets them, so a finished voice can sound again.
        if (known != playing_.end() && known->voice.serial == v.serial) {
            p = std::move(*known);
            p.voice = v;
        } else {
            p.voice = v;
            p.cursor = v.position;
            // A new voice starts at its gain; only changes of a sounding voice are ramped.
            p.gainLeft = v.gainLeft;
            p.gainRight = v.gainRight;
        }
        next.push_back(std::move(p));
    }
    playing_ = std::move(next);
}

int AudioMixer::playingCount() const {
    return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), [](const Playing& p) {
        return !p.finished && !p.voice.paused;
    }));
}

void AudioMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * std::size_t(frames), 0.0f);
    for (Playing& p : playing_) {
        const MixVoice& v = p.voice;
        if (p.finished || v.paused || !v.samples || v.frames <= 0) continue;
        const float* data = v.samples->data();
        const double length = static_cast<double>(v.frames);
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 steps 0.5 into a 44100 Hz
        // output.
        const double step = static_cast<double>(v.pitch) * v.frequency / outputRate_;
        const int ch = v.channels;
        // Interpolation reads one frame past the cursor, so at the end a loop wraps to its start
        // and other clips repeat their last frame.
        auto sampleAt = [&](std::int64_t frame, int c) -> float {
            if (frame >= v.frames) {
                if (!v.loop) return data[(v.frames - 1) * ch + c];
                frame %= v.frames;
            }
            return data[frame * ch + c];
        };
        const float startL = p.gainLeft, startR = p.gainRight;
        // With i + 1 below, the ramp lands on the target in the last frame: 0 to 1 over 4 frames
        // gives 0.25, 0.5, 0.75, 1.
        const float deltaL = (v.gainLeft - startL) / frames,
                    deltaR = (v.gainRight - startR) / frames;
        for (int i = 0; i < frames; ++i) {
            const auto i0 = static_cast<std::int64_t>(p.cursor);
            const float frac = static_cast<float>(p.cursor - static_cast<double>(i0));
            const float l0 = sampleAt(i0, 0), l1 = sampleAt(i0 + 1, 0);
            const float left = l0 + (l1 - l0) * frac;
            float right = left;
            if (ch == 2) {
                const float r0 = sampleAt(i0, 1), r1 = sampleAt(i0 + 1, 1);
                right = r0 + (r1 - r0) * frac;
            }
            out[2 * i] += left * (startL + deltaL * (i + 1));
            out[2 * i + 1] += right * (startR + deltaR * (i + 1));
            p.cursor += step;
            if (p.cursor >= length) {
                if (!v.loop) {
                    p.finished = true;
                    break;
                }
                // Keeps the overshoot: cursor 100.5 in 100 frames continues at 0.5.
                p.cursor = std::fmod(p.cursor, length);
            }
        }
        p.gainLeft = v.gainLeft;
        p.gainRight = v.gainRight;
    }
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace engine
