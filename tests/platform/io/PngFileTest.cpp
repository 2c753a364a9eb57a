// Writing pictures (screenshots): two processes writing one path never share a temporary file,
// a reader only ever finds a whole picture, and a write that fails keeps the old picture and
// leaves no temporary behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/FileSystem.h"
#include "platform/io/PngFile.h"
#include "tests/platform/io/TempFolder.h"
#include "tests/support/SmallDisk.h"

namespace engine {
namespace {

// A picture of one colour, or of noise (which does not compress) when `seed` is given.
RgbaImage Picture(int width, int height, std::uint8_t shade, unsigned seed = 0) {
    RgbaImage img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, shade);
    if (seed) {
        std::mt19937 random(seed);
        for (auto& b : img.rgba) b = static_cast<std::uint8_t>(random());
    }
    return img;
}

bool SamePicture(const RgbaImage& a, const RgbaImage& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
}

TEST(PngFileTest, TwoWritersOfOnePathEachLandWholePicturesAndLeaveNoTemporary) {
    test::TempFolder dir;
    const std::string path = (dir / "shot.png").string();
    const RgbaImage pictures[] = {Picture(64, 48, 40, 7), Picture(80, 40, 200, 9)};
    constexpr int kWrites = 60;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failed = 0;
            std::string error;
            for (int i = 0; i < kWrites; ++i)
                if (!WritePng(path, pictures[w], error)) ++failed;
            ::_exit(failed > 100 ? 100 : failed);
        }
    }
    // Meanwhile every look at the file finds one of the two pictures, whole.
    int looks = 0, bad = 0;
    std::string problem;
    int failures[2] = {-1, -1}; // each writer's failed writes (its exit code)
    bool ended[2] = {false, false};
    while (!(ended[0] && ended[1])) {
        RgbaImage read;
        std::string error;
        if (FileSystem::Exists(path)) {
            ++looks;
            if (!ReadPng(path, read, error) ||
                !(SamePicture(read, pictures[0]) || SamePicture(read, pictures[1]))) {
                ++bad;
                problem = error.empty() ? "a picture that is neither" : error;
            }
        }
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (!ended[w] && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) {
                ended[w] = true;
                failures[w] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
    }
    EXPECT_EQ(failures[0], 0);
    EXPECT_EQ(failures[1], 0);
    EXPECT_EQ(bad, 0) << problem << " (" << looks << " looks)";
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shot.png"});
}

TEST(PngFileTest, AFailedWriteKeepsTheOldPictureAndLeavesNoTemporary) {
    test::TempFolder dir;
    corner::test::SmallDisk disk(dir / "shots");
    const std::string path = (disk.folder() / "shot.png").string();
    const RgbaImage small = Picture(16, 16, 90);
    std::string error;
    ASSERT_TRUE(WritePng(path, small, error)) << error;

    disk.Fill();
    const RgbaImage noise = Picture(128, 128, 0, 3); // 64 KiB that do not compress
    EXPECT_FALSE(WritePng(path, noise, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    if (disk.mounted()) {
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    }
    RgbaImage read;
    ASSERT_TRUE(ReadPng(path, read, error)) << error;
    EXPECT_TRUE(SamePicture(read, small));
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"shot.png"});

    disk.Free();
    ASSERT_TRUE(WritePng(path, noise, error)) << error;
    ASSERT_TRUE(ReadPng(path, read, error)) << error;
    EXPECT_TRUE(SamePicture(read, noise));
}

} // namespace
} // namespace engine
