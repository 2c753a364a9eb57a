// The WAV reader: round trips through the layout our generator writes, 8-bit and extensible
// files, headers that lie, and the committed clips (which must match the generator's output).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/WavFile.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/audio/AudioFixture.h"
#include "tests/platform/io/TempFolder.h"

using namespace engine;

namespace {

// Builds a well-formed file for the tests to damage. They patch it by fixed offsets and so rely on
// the plain 44-byte header: format tag at 20, channels at 22, sample rate at 24, byte rate at 28,
// block size at 32, bits at 34, the data chunk at 36 with its size at 40, samples from 44.
std::vector<std::uint8_t> Pcm16(std::vector<std::int16_t> samples, int channels = 1,
                                int rate = 22050) {
    return WavFile::Encode16(samples, channels, rate);
}

// Overwrites four bytes in place, lowest byte first as WAV needs: 4000 becomes A0 0F 00 00. It
// neither grows the buffer nor checks its bounds, so at + 4 must lie within it.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

TEST(WavFileTest, RoundTripsSixteenBitMonoAndStereo) {
    // Left and right values alternate, so these are four stereo frames. Both ends of the 16-bit
    // range are included, as -32768 and 32767 are where a wrong scale or an overflow would show.
    const std::vector<std::int16_t> stereo = {0, -32768, 32767, 1, -1, 12345, -12345, 7};
    WavData wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(Pcm16(stereo, 2, 44100), wav, error)) << error;
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.frequency, 44100);
    EXPECT_EQ(wav.bitsPerSample, 16);
    ASSERT_EQ(wav.samples.size(), stereo.size());
    // Samples are read as value / 32768, so -32768 becomes exactly -1 and 32767 stays just below
    // 1. Multiplying by 32768 must give back every original integer.
    for (std::size_t i = 0; i < stereo.size(); ++i)
        EXPECT_EQ(static_cast<int>(std::lround(wav.samples[i] * 32768.0f)), stereo[i]) << i;

    // Parses into the same wav again. The old contents must be replaced, not added to: 3 samples,
    // not 11.
    ASSERT_TRUE(WavFile::Parse(Pcm16({100, 200, 300}, 1, 8000), wav, error)) << error;
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.frequency, 8000);
    EXPECT_EQ(wav.samples.size(), 3u);
}

TEST(WavFileTest, ReadsEightBitSkipsOtherChunksAndAcceptsExtensiblePcm) {
    // 8-bit samples are unsigned around 128; a LIST chunk before the data is skipped.
    std::vector<std::uint8_t> b = Pcm16({0, 0});
    Put16(b, 34, 8);     // bits
    Put16(b, 32, 1);     // block align
    Put32(b, 28, 22050); // byte rate
    // Cuts the file after the RIFF header (12 bytes) and the fmt chunk (24 bytes), so that other
    // chunks can follow.
    b.resize(36);
    // The size says 3 but four bytes follow, because chunks are padded to an even length. A reader
    // that skips only 3 would land on the padding and miss the data chunk.
    const std::uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    b.insert(b.end(), list, list + sizeof list);
    // Also an odd size with a padding byte. That last 0 is not a sample, so exactly three must
    // come out.
    const std::uint8_t data[] = {'d', 'a', 't', 'a', 3, 0, 0, 0, 0, 128, 255, 0};
    b.insert(b.end(), data, data + sizeof data);
    // The RIFF size leaves out its own first 8 bytes: the file has 36 + 12 + 12 = 60 bytes, so 52
    // is stored.
    Put32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    WavData wav;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(b, wav, error)) << error;
    ASSERT_EQ(wav.samples.size(), 3u);
    EXPECT_FLOAT_EQ(wav.samples[0], -1.0f);
    EXPECT_FLOAT_EQ(wav.samples[1], 0.0f);
    // The highest byte gives (255 - 128) / 128 = 0.992, not quite 1, hence the tolerance.
    EXPECT_NEAR(wav.samples[2], 1.0f, 0.01f);

    // WAVE_FORMAT_EXTENSIBLE whose sub-format is PCM.
    std::vector<std::uint8_t> ext = Pcm16({5, 6});
    std::vector<std::uint8_t> fmt(ext.begin() + 20, ext.begin() + 36);
    Put16(fmt, 0, 0xFFFE);
    // The extensible fmt body has 40 bytes instead of 16. At 16 stands the size of the extension
    // (22), and at 24 the first two bytes of the sub-format, where 1 means PCM. The other added
    // bytes stay zero.
    fmt.resize(40, 0);
    Put16(fmt, 16, 22);
    Put16(fmt, 24, 1);
    std::vector<std::uint8_t> file(ext.begin(), ext.begin() + 12);
    const std::uint8_t fmtHead[] = {'f', 'm', 't', ' ', 40, 0, 0, 0};
    file.insert(file.end(), fmtHead, fmtHead + 8);
    file.insert(file.end(), fmt.begin(), fmt.end());
    // Takes over the old data chunk unchanged, header included. It now follows a longer fmt chunk,
    // so the reader must find it by chunk size and not at a fixed offset.
    file.insert(file.end(), ext.begin() + 36, ext.end());
    Put32(file, 4, static_cast<std::uint32_t>(file.size() - 8));
    ASSERT_TRUE(WavFile::Parse(file, wav, error)) << error;
    EXPECT_EQ(wav.samples.size(), 2u);
}

TEST(WavFileTest, RejectsHeadersThatLie) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<std::uint8_t>&);
        const char* error;
    };
    // Each row breaks one thing in a valid file and names part of the expected message. This also
    // fixes the order of the checks: with 24 bits the block size no longer fits either, and with a
    // rate of 5 the byte rate doesn't, but the error must name the field that was changed.
    const Case cases[] = {
        {"data claims more than the file", [](auto& b) { Put32(b, 40, 4000); },
         "chunk 'data' claims 4000"},
        {"RIFF claims more than the file", [](auto& b) { Put32(b, 4, 9999); },
         "header claims 10007 bytes"},
        {"truncated file", [](auto& b) { b.resize(b.size() - 3); }, "header claims"},
        {"block size wrong", [](auto& b) { Put16(b, 32, 4); }, "block size 4 does not match"},
        {"byte rate wrong", [](auto& b) { Put32(b, 28, 1); }, "byte rate 1 does not match"},
        {"three channels", [](auto& b) { Put16(b, 22, 3); }, "3 channels"},
        {"24-bit", [](auto& b) { Put16(b, 34, 24); }, "24-bit samples"},
        {"compressed", [](auto& b) { Put16(b, 20, 2); }, "not uncompressed PCM"},
        {"not RIFF", [](auto& b) { b[0] = 'X'; }, "not a RIFF/WAVE file"},
        {"half a frame of data", [](auto& b) { Put32(b, 40, 5); },
         "not a whole number of sample frames"},
        {"silly rate", [](auto& b) { Put32(b, 24, 5); }, "sample rate 5 Hz"},
        {"no data chunk", [](auto& b) { b[36] = 'D'; }, "no data chunk"},
        {"too short", [](auto& b) { b.resize(10); }, "too short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Four mono samples make a file of 44 + 8 = 52 bytes. A data size of 5 therefore still
        // fits in the file, but is no multiple of the 2-byte frame.
        std::vector<std::uint8_t> b = Pcm16({1, 2, 3, 4}, 1, 22050);
        c.damage(b);
        WavData wav;
        // A marker no real file here would produce. It shows that Parse leaves its output alone
        // when it fails.
        wav.channels = 42;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(b, wav, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(wav.channels, 42); // left as it was
    }
}

class AudioClipLoadTest : public corner::test::AudioFixture {};

TEST_F(AudioClipLoadTest, DamagedFileIsAnErrorNamingItAndLoadsEmpty) {
    auto good = Pcm16(std::vector<std::int16_t>(2205, 500));
    auto bad = good;
    // Claims 1048576 bytes of data where 4410 are present.
    Put32(bad, 40, 1u << 20);
    WriteAsset("audio/good.wav", std::string(good.begin(), good.end()));
    WriteAsset("audio/broken.wav", std::string(bad.begin(), bad.end()));

    std::string error;
    auto* clip = Assets::Load<AudioClip>("audio/good.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "good");
    EXPECT_EQ(clip->samples(), 2205);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);

    LogCapture log;
    // A damaged file still yields a clip, an empty one, and the error goes to the log. A missing
    // file, at the end of this test, yields null and fills the error string. Callers must expect
    // both.
    auto* broken = Assets::Load<AudioClip>("audio/broken.wav", error);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->empty());
    EXPECT_EQ(broken->length(), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Error, "broken.wav' is not a usable WAV file: chunk 'data'"));
    // An empty clip plays silence of length 0: nothing.
    AudioSource* s = MakeSource(broken);
    s->Play();
    EXPECT_FALSE(s->isPlaying());

    EXPECT_EQ(Assets::Load<AudioClip>("audio/missing.wav", error), nullptr);
    EXPECT_NE(error.find("missing.wav' not found"), std::string::npos) << error;
}

TEST(CommittedClipsTest, LoadAndMatchTheGenerator) {
    const std::filesystem::path root = CORNER_SOURCE_DIR;
    const auto clips = FileSystem::List(root / "assets" / "audio", "*.wav");
    // Without a minimum, a wrong folder would give an empty list and the loop below would pass
    // without checking anything.
    ASSERT_GE(clips.size(), 8u);
    for (const auto& path : clips) {
        SCOPED_TRACE(path.filename().string());
        std::string error;
        auto clip = AudioClip::LoadWav(path.string(), error);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_FALSE(clip->empty());
        EXPECT_LE(std::filesystem::file_size(path), 160u * 1024u); // small by design
    }

    // The clips have been checked by themselves up to here. Only the comparison with the generator
    // is skipped where python3 can't be run.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed; the generator check needs it";
    // The generator writes into a temporary folder, so the committed clips are never overwritten
    // by the test.
    test::TempFolder out;
    const std::string cmd = "python3 '" + (root / "scripts" / "make_audio.py").string() +
                            "' --out '" + out.path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto made = FileSystem::List(out.path(), "*.wav");
    // The loop below only walks the generated files. Together with equal numbers it also rules out
    // a committed clip that the generator no longer makes.
    EXPECT_EQ(made.size(), clips.size()) << "committed clips and generator differ in number";
    for (const auto& path : made) {
        std::vector<std::uint8_t> fresh, committed;
        ASSERT_TRUE(FileSystem::ReadAllBytes(path, fresh));
        ASSERT_TRUE(
            FileSystem::ReadAllBytes(root / "assets" / "audio" / path.filename(), committed))
            << path.filename() << " is made by the generator but not committed";
        // Compared byte for byte, headers included, so the generator has to give the same output
        // on every run.
        EXPECT_TRUE(fresh == committed)
            << path.filename() << " differs from the generator's output; run scripts/make_audio.py";
    }
}

} // namespace
