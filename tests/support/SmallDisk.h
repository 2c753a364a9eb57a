#pragma once
// A small real disk over a test's folder, for saves onto a full or a read-only disk: a tmpfs
// mounted over the folder (the tests run as root, and chmod does not stop root, so a read-only
// remount is the honest read-only folder). Where mounting is not allowed (no CAP_SYS_ADMIN) the
// FileSystem fault hook stands in for the disk, for writes through FileSystem::WriteAtomic only,
// and says so on the test's output; tests that need the real disk check mounted().
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mount.h>

#include "platform/io/FileSystem.h"

namespace corner::test {

class SmallDisk {
public:
    // The file Fill writes to take up the room; not part of what a test leaves behind.
    static constexpr const char* kFiller = "filler";

    explicit SmallDisk(std::filesystem::path folder, const char* size = "256k")
        : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        const std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.c_str()) == 0;
        if (!mounted_)
            std::printf("no tmpfs (%s): the fault hook stands in for the disk\n",
                        std::strerror(errno));
    }
    ~SmallDisk() {
        engine::FileSystem::ClearFaultHook();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Fills the disk until a write fails, leaving no room for a save.
    void Fill() {
        if (!mounted_) {
            engine::FileSystem::SetFaultHook(
                [](engine::FaultPoint p) { return p == engine::FaultPoint::WriteChunk; });
            return;
        }
        std::ofstream filler(folder_ / kFiller, std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    // Room again.
    void Free() {
        engine::FileSystem::ClearFaultHook();
        std::error_code ec;
        std::filesystem::remove(folder_ / kFiller, ec);
    }
    void MakeReadOnly() {
        if (!mounted_) {
            engine::FileSystem::SetFaultHook(
                [](engine::FaultPoint p) { return p == engine::FaultPoint::OpenTemp; });
            return;
        }
        ASSERT_EQ(::mount("tmpfs", folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }

    // The names in the folder besides the filler, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename() != kFiller) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

} // namespace corner::test
