#pragma once
// Our own RIFF/WAVE reader and writer: uncompressed PCM, 8 or 16 bits, one or two channels, any
// common rate. The reader checks every size the header claims against the bytes really there, so
// a damaged or lying file is an error text, never a read past the end.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    // Interleaved samples in [-1, 1).
    std::vector<float> samples;
};

class WavFile {
public:
    // Files larger than this are not clips we make; refuse them rather than allocate.
    static constexpr std::size_t kMaxBytes = 64u * 1024u * 1024u;

    // On failure `out` is left as it was and `error` says what is wrong with the file.
    static bool Parse(std::span<const std::uint8_t> bytes, WavData& out, std::string& error);

    // The layout our generator writes: a 44-byte canonical header, 16-bit PCM, interleaved.
    static std::vector<std::uint8_t> Encode16(std::span<const std::int16_t> interleaved,
                                              int channels, int frequency);
};

} // namespace engine
