/*
 * Builds audio clips, either in code or from WAV files, and gives frame-range access to their
 * samples. Both factories end in the private constructor, which only stores what it is given, so
 * size and layout must be settled before it runs. LoadWav reads the bytes, parses them and moves
 * the floats into a shared buffer; the loader registered at the bottom sends asset requests
 * through it. Writing replaces that buffer instead of changing it, so a holder of the old pointer
 * keeps stable data.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>

#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/scene/Assets.h"

namespace engine {

const TypeInfo& AudioClip::StaticType() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "AudioClip";
        t.cppType = &typeid(AudioClip);
        return t;
    }();
    return info;
}

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency, Samples data)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency),
      data_(std::move(data)) {}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples < 0 || channels < 1 || channels > 2 || frequency < 1000 ||
        frequency > 192000) {
        Log::Warning("AudioClip.Create '" + name + "': " + std::to_string(lengthSamples) +
                     " samples, " + std::to_string(channels) + " channels at " +
                     std::to_string(frequency) + " Hz is not a clip; it stays empty");
        // One channel at 44100 Hz keeps later divisions by channels_ and frequency_ valid even
        // though the clip is empty.
        return std::unique_ptr<AudioClip>(
            new AudioClip(std::move(name), 0, 1, 44100, std::make_shared<std::vector<float>>()));
    }
    // One float per channel and frame: 44100 frames in stereo take 88200 floats.
    auto data = std::make_shared<std::vector<float>>(std::size_t(lengthSamples) * channels, 0.0f);
    return std::unique_ptr<AudioClip>(
        new AudioClip(std::move(name), lengthSamples, channels, frequency, std::move(data)));
}

// `error` is left untouched on success, so a caller that tests it afterwards must pass in an empty
// string.
std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::string name = std::filesystem::path(path).stem().string();
    if (!FileSystem::Exists(path)) {
        error = "audio clip '" + path + "' not found";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::string readError;
    WavData wav;
    if (!FileSystem::ReadAllBytes(path, bytes, &readError)) {
        error = "audio clip '" + path + "' cannot be read: " + readError;
    } else if (!WavFile::Parse(bytes, wav, readError)) {
        error = "audio clip '" + path + "' is not a usable WAV file: " + readError;
    } else {
        // The samples are interleaved, so 88200 floats in stereo are 44100 frames. Counted before
        // the next line moves the vector away.
        const int frames = static_cast<int>(wav.samples.size() / std::size_t(wav.channels));
        auto data = std::make_shared<const std::vector<float>>(std::move(wav.samples));
        return std::unique_ptr<AudioClip>(
            new AudioClip(std::move(name), frames, wav.channels, wav.frequency, std::move(data)));
    }
    return std::unique_ptr<AudioClip>(
        new AudioClip(std::move(name), 0, 1, 44100, std::make_shared<std::vector<float>>()));
}

// The size of `out` decides how much is read, and it is not resized: 1000 floats from a stereo
// clip are 500 frames from the offset on.
bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
    const std::size_t frames = out.size() / std::size_t(channels_);
    // The sign is tested first, because a negative offset cast to size_t becomes huge and the sum
    // could wrap back into range.
    if (offsetSamples < 0 || std::size_t(offsetSamples) + frames > std::size_t(samples_)) {
        Log::Warning("AudioClip.GetData on '" + name_ + "': range does not fit the clip");
        return false;
    }
    std::copy_n(data_->begin() + std::ptrdiff_t(offsetSamples) * channels_, frames * channels_,
                out.begin());
    return true;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    const std::size_t frames = data.size() / std::size_t(channels_);
    if (offsetSamples < 0 || std::size_t(offsetSamples) + frames > std::size_t(samples_)) {
        Log::Warning("AudioClip.SetData on '" + name_ + "': range does not fit the clip");
        return false;
    }
    // A new buffer, not an edit in place: the audio device may be reading the old one.
    auto copy = std::make_shared<std::vector<float>>(*data_);
    std::copy_n(data.begin(), frames * channels_,
                copy->begin() + std::ptrdiff_t(offsetSamples) * channels_);
    // Voices started earlier hold the previous buffer, so they finish with the old samples; the
    // next Play picks up the new ones.
    data_ = std::move(copy);
    return true;
}

namespace {
// "asset:audio/till.wav" in scene files. A damaged file is logged here and loads as an empty clip
// (the scene still starts, the sound is silent); a missing file is a load error of the scene.
[[maybe_unused]] const bool wavLoaderRegistered = [] {
    Assets::RegisterLoader(typeid(AudioClip), [](const std::string& path, std::string& error) {
        std::string loadError;
        std::unique_ptr<AudioClip> clip = AudioClip::LoadWav(path, loadError);
        if (!clip) {
            error = loadError;
            return std::unique_ptr<Object>();
        }
        if (!loadError.empty()) Log::Error(loadError);
        return std::unique_ptr<Object>(std::move(clip));
    });
    return true;
}();
} // namespace

} // namespace engine
