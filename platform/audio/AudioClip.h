#pragma once
// AudioClip: a loaded sound (an asset, not a component). Samples are kept as interleaved floats in
// a shared, immutable buffer so the audio device can keep reading a clip that the game has let go.
// Clips come from WAV files under assets/audio/ ("asset:audio/till.wav") or are made in code.
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"

namespace engine {

class AudioClip final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& name() const override { return name_; }

    using Samples = std::shared_ptr<const std::vector<float>>;

    // A silent clip of the given size; sizes out of range give an empty clip and a warning.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);
    // Reads a WAV file. A missing file gives null; a damaged file or one whose header lies gives an
    // empty clip (length 0), so a scene still starts and the sound is silent. Both set `error`
    // naming the file.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& path, std::string& error);

    // Length in seconds, in sample frames, and the layout.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f;
    }
    double lengthAsDouble() const { return frequency_ > 0 ? double(samples_) / frequency_ : 0.0; }
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    bool empty() const { return samples_ == 0; }

    // Interleaved sample access from frame `offsetSamples` on; false (and a warning) when the
    // range does not fit the clip.
    bool GetData(std::vector<float>& out, int offsetSamples) const;
    bool SetData(const std::vector<float>& data, int offsetSamples);

    const Samples& data() const { return data_; }

private:
    AudioClip(std::string name, int samples, int channels, int frequency, Samples data);
    std::string name_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 0;
    Samples data_;
};

} // namespace engine
