// WAV files through WavFile::Parse, and through the AudioClip asset loader as the game reads them.
#include <span>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/scene/Assets.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WavData wav;
    std::string error;
    if (WavFile::Parse(std::span<const std::uint8_t>(data, size), wav, error)) {
        // The count is tested first, so a file with zero channels fails here and never reaches the
        // modulo.
        if (wav.channels < 1 || wav.channels > 2 || wav.samples.size() % wav.channels != 0)
            fuzz::Fail("accepted data is not whole frames");
        // The range test is negated so that a NaN sample, for which both comparisons are false,
        // fails as well.
        for (float s : wav.samples)
            if (!(s >= -1.0f && s < 1.0f)) fuzz::Fail("a sample lies outside [-1, 1)");
    } else if (error.empty()) {
        fuzz::Fail("a refused file gave no error");
    }

    // Written whatever Parse decided, so the loader is also given files that Parse refused.
    fuzz::WriteFile(fuzz::AssetsRoot() / "audio/fuzz.wav", data, size);
    Assets::Clear();
    std::string loadError;
    // Neither the result nor loadError is checked: a refused file is an acceptable end of this
    // second pass.
    Assets::Load<AudioClip>("audio/fuzz.wav", loadError);
    return 0;
}
