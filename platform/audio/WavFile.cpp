/*
 * Reads RIFF/WAVE bytes into float samples and writes 16-bit samples back out as such a file.
 * Parse checks the outer header, then walks the chunks in file order; the format chunk fills local
 * fields that the data chunk needs to size and decode its samples. The output is filled in only
 * after the samples have been decoded. Encode16 goes the other way with one fixed header layout.
 * Both move numbers through the small little-endian helpers, so the result does not depend on the
 * byte order of the host.
 */
#include "platform/audio/WavFile.h"

#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
// Marks a format chunk whose real format code sits further in, at byte 24 of the chunk body.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built from single bytes, so p needs no alignment; the caller must know that two bytes are there.
// The bytes 44 AC (hex) give 0xAC44 = 44100.
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    // Each byte is widened to unsigned before its shift, because a promoted int shifted by 24
    // could run into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Compares four bytes, case included, so a three-letter tag needs its trailing space, as in "fmt
// ".
bool tagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Little-endian writers into a buffer sized up front (GCC 12 misreads growing inserts at -O2).
void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v & 0xFF);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}
void putTag(std::uint8_t* at, const char* tag) { std::memcpy(at, tag, 4); }

} // namespace

bool WavFile::Parse(std::span<const std::uint8_t> bytes, WavData& out, std::string& error) {
    const std::size_t size = bytes.size();
    // In these returns the comma operator stores the text first and then yields false.
    if (size > kMaxBytes)
        return error = "file is larger than " + std::to_string(kMaxBytes) + " bytes", false;
    if (size < 12) return error = "too short for a RIFF/WAVE header", false;
    const std::uint8_t* b = bytes.data();
    if (!tagIs(b, "RIFF") || !tagIs(b + 8, "WAVE")) return error = "not a RIFF/WAVE file", false;
    // The field counts the bytes after itself, hence the + 8. It is held in 64 bits so that the
    // sum cannot wrap for a claim close to 4 GiB.
    const std::uint64_t riffSize = u32(b + 4);
    if (riffSize + 8 > size)
        return error = "header claims " + std::to_string(riffSize + 8) +
                       " bytes but the file has " + std::to_string(size),
               false;

    bool haveFormat = false;
    std::uint16_t channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0, byteRate = 0;
    // The walk ends where the header says the file ends; bytes after that are ignored.
    const std::uint64_t end = riffSize + 8;
    std::uint64_t pos = 12;
    // A chunk needs its 8-byte head (tag and size) inside the range; fewer leftover bytes just end
    // the walk.
    while (pos + 8 <= end) {
        const std::uint8_t* chunk = b + pos;
        const std::uint64_t chunkSize = u32(chunk + 4);
        const std::uint64_t body = pos + 8;
        // Compared by subtraction: the loop condition ensures body <= end, so end - body cannot
        // wrap.
        if (chunkSize > end - body)
            return error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                           "' claims " + std::to_string(chunkSize) + " bytes but only " +
                           std::to_string(end - body) + " remain",
                   false;
        if (tagIs(chunk, "fmt ")) {
            // The fields read below fill the first 16 bytes of the body.
            if (chunkSize < 16) return error = "format chunk is too short", false;
            const std::uint8_t* f = b + body;
            std::uint16_t format = u16(f);
            channels = u16(f + 2);
            rate = u32(f + 4);
            byteRate = u32(f + 8);
            blockAlign = u16(f + 12);
            bits = u16(f + 14);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (chunkSize < 40) return error = "extensible format chunk is too short", false;
                format = u16(f + 24);
            }
            if (format != kFormatPcm)
                return error = "format " + std::to_string(format) + " is not uncompressed PCM",
                       false;
            if (channels < 1 || channels > 2)
                return error = std::to_string(channels) + " channels (only 1 or 2 are supported)",
                       false;
            if (bits != 8 && bits != 16)
                return error = std::to_string(bits) + "-bit samples (only 8 or 16 are supported)",
                       false;
            if (rate < 1000 || rate > 192000)
                return error = "sample rate " + std::to_string(rate) + " Hz is out of range", false;
            // With channels and bits limited above, this forces blockAlign to 1, 2 or 4, so the
            // remainder taken for the data chunk never divides by zero. 16-bit stereo gives 2 * 16
            // / 8 = 4.
            if (blockAlign != channels * bits / 8)
                return error = "block size " + std::to_string(blockAlign) + " does not match " +
                               std::to_string(channels) + " channels of " + std::to_string(bits) +
                               " bits",
                       false;
            // The rate limit keeps the product at 192000 * 4 = 768000 at most, far inside 32 bits.
            if (byteRate != rate * blockAlign)
                return error = "byte rate " + std::to_string(byteRate) + " does not match " +
                               std::to_string(rate) + " Hz",
                       false;
            haveFormat = true;
        } else if (tagIs(chunk, "data")) {
            if (!haveFormat) return error = "data chunk before the format chunk", false;
            // An empty data chunk passes this test and gives a result with no samples.
            if (chunkSize % blockAlign != 0)
                return error = "data size " + std::to_string(chunkSize) +
                               " is not a whole number of sample frames",
                       false;
            // Counts the samples of both channels together, not frames: 8 bytes of 16-bit stereo
            // are 4 samples, or 2 frames.
            const std::size_t count = static_cast<std::size_t>(chunkSize / (bits / 8));
            std::vector<float> samples(count);
            const std::uint8_t* d = b + body;
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes 127
            // / 128. 16-bit samples are signed: 0x8000 is read as -32768 and becomes -1.
            if (bits == 8) {
                for (std::size_t i = 0; i < count; ++i)
                    samples[i] = (static_cast<int>(d[i]) - 128) / 128.0f;
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    samples[i] = static_cast<std::int16_t>(u16(d + 2 * i)) / 32768.0f;
            }
            out.channels = channels;
            out.frequency = static_cast<int>(rate);
            out.bitsPerSample = bits;
            out.samples = std::move(samples);
            // The first data chunk ends the parse; chunks after it are not looked at.
            return true;
        }
        // Chunks are padded to an even size; the pad byte may be missing at the very end.
        pos = body + chunkSize + (chunkSize & 1);
    }
    return error = haveFormat ? "no data chunk" : "no format chunk", false;
}

std::vector<std::uint8_t> WavFile::Encode16(std::span<const std::int16_t> interleaved, int channels,
                                            int frequency) {
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::uint8_t* b = out.data();
    putTag(b, "RIFF");
    // Leaves out the 8 bytes of the RIFF tag and this field: 44 + dataBytes - 8.
    put32(b + 4, 36 + dataBytes);
    putTag(b + 8, "WAVE");
    putTag(b + 12, "fmt ");
    put32(b + 16, 16);
    put16(b + 20, kFormatPcm);
    put16(b + 22, static_cast<std::uint16_t>(channels));
    put32(b + 24, static_cast<std::uint32_t>(frequency));
    // Parse refuses a file whose byte rate or block size does not match the other format fields,
    // so change these fields together.
    put32(b + 28, static_cast<std::uint32_t>(frequency) * blockAlign);
    put16(b + 32, blockAlign);
    put16(b + 34, 16);
    putTag(b + 36, "data");
    put32(b + 40, dataBytes);
    // The cast keeps the bit pattern: -1 is stored as FF FF, which Parse reads back as -1 / 32768.
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        put16(b + 44 + 2 * i, static_cast<std::uint16_t>(interleaved[i]));
    return out;
}

} // namespace engine
