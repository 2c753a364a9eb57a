// Temporaries that a killed WriteAtomic leaves behind are cleared, and nothing else is.
#include "platform/io/FileSystem.h"

#include "tests/platform/io/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

using test::TempFolder;
using Names = std::vector<std::string>;

// The pid of a process that has ended and been reaped.
pid_t deadPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(FileSystemHardeningTest, RemovesOnlyTheTemporariesOfTheTargetWhoseWriterIsGone) {
    TempFolder dir;
    const std::string dead = std::to_string(deadPid());
    const std::string self = std::to_string(::getpid());
    const Names files = {
        "prefs.json",
        "prefs.json.tmp-" + dead + "-0",  // its writer was killed: removed
        "prefs.json.tmp-" + self + "-7",  // this process is not writing: removed
        "prefs.json.tmp-1-0",             // pid 1 always runs: kept
        "prefs.json.tmp-notes",           // not a temporary of ours
        "prefs.json.tmp-" + dead + "x-1", // nor this
        "prefs.json.bak",
        "other.json.tmp-" + dead + "-0", // another target's
    };
    for (const auto& name : files)
        ASSERT_TRUE(FileSystem::WriteAllText(dir / name, name));

    EXPECT_EQ(FileSystem::RemoveAbandonedTemporaries(dir / "prefs.json"), 2);

    Names left = dir.Names();
    Names expected = {files[0], files[3], files[4], files[5], files[6], files[7]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    std::string text;
    ASSERT_TRUE(FileSystem::ReadAllText(dir / "prefs.json", text));
    EXPECT_EQ(text, "prefs.json");

    // A missing folder is nothing to clear.
    EXPECT_EQ(FileSystem::RemoveAbandonedTemporaries(dir / "missing" / "prefs.json"), 0);
}

} // namespace
} // namespace engine
