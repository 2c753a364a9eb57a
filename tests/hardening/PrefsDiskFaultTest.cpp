// Saving the preferences onto a full disk or into a read-only data folder: Save reports a clear
// error, the previous file stays as it was, nothing set in memory is lost, and the game itself
// carries on and quits normally.
//
// The disks are real: a small tmpfs mounted for the test (SmallDisk). Where mounting is not
// allowed the same steps fail through the FileSystem fault hook instead, and the runs of the game
// program are skipped.
#include "platform/app/PreferencesStore.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "app/GameApp.h"
#include "tests/hardening/GameRun.h"
#include "tests/platform/io/TempFolder.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

class PrefsDiskFaultTest : public ::testing::Test {
protected:
    std::string FileText() const {
        std::string text;
        EXPECT_TRUE(FileSystem::ReadAllText(file, text));
        return text;
    }
    // Whatever the test's folder and the data folder hold besides the filler.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& name : dir.Names())
            if (name != "data") names.push_back(name);
        for (const auto& name : disk.Names()) names.push_back(name);
        return names;
    }

    test::TempFolder dir;
    std::filesystem::path data = dir / "data";
    std::filesystem::path file = data / PreferencesStore::kFileName;
    corner::test::SmallDisk disk{data};
    const bool mounted = disk.mounted();
    LogCapture log;
};

TEST_F(PrefsDiskFaultTest, FullDiskFailsTheSaveAndKeepsTheOldFileAndTheNewValues) {
    PreferencesStore store;
    ASSERT_TRUE(store.Load(file));
    store.SetFloat("Cash", 50);
    ASSERT_TRUE(store.Flush());
    const std::string before = FileText();

    disk.Fill();
    store.SetFloat("Cash", 62.5f);
    store.SetString("Notes", std::string(64 * 1024, 'n')); // does not fit what is left
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogType::Error, "could not save '" + file.string() + "'"));
    if (mounted) {
        EXPECT_TRUE(log.Contains(LogType::Error, std::strerror(ENOSPC)));
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"prefs.json"}); // no temporary left
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(store.GetFloat("Cash"), 62.5f);

    // Once there is room again the same store saves everything.
    disk.Free();
    ASSERT_TRUE(store.Flush());
    PreferencesStore back;
    ASSERT_TRUE(back.Load(file));
    EXPECT_EQ(back.GetFloat("Cash"), 62.5f);
    EXPECT_EQ(back.GetString("Notes").size(), 64u * 1024u);
}

TEST_F(PrefsDiskFaultTest, ReadOnlyFolderFailsTheSaveAndKeepsTheOldFile) {
    PreferencesStore store;
    ASSERT_TRUE(store.Load(file));
    store.SetInt("Day", 3);
    ASSERT_TRUE(store.Flush());
    const std::string before = FileText();

    disk.MakeReadOnly();
    store.SetInt("Day", 4);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogType::Error, "could not save '" + file.string() + "'"));
    if (mounted) {
        EXPECT_TRUE(log.Contains(LogType::Error, std::strerror(EROFS)));
    }
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(store.unsaved());
    EXPECT_EQ(store.GetInt("Day"), 4);
}

TEST_F(PrefsDiskFaultTest, DamagedFileInAReadOnlyFolderIsLeftAsItIsAndNeverSavedOver) {
    if (!mounted) GTEST_SKIP() << "needs a read-only mount; moving aside has no fault hook";
    ASSERT_TRUE(FileSystem::WriteAllText(file, "{\"version\": 1, \"values\": {\"Cash\""));
    disk.MakeReadOnly();

    PreferencesStore store;
    EXPECT_FALSE(store.Load(file));
    EXPECT_TRUE(store.values().empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "could not be moved"));
    store.SetFloat("Cash", 5);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(log.Contains(LogType::Error, "not saving over"));
    EXPECT_EQ(FileText(), "{\"version\": 1, \"values\": {\"Cash\"");
}

// The game on such a disk: it plays, says once that it cannot save (not once a frame), and the
// headless run ends with a non-zero exit code that says the data was not saved.
TEST_F(PrefsDiskFaultTest, TheGamePlaysOnLogsTheFailureOnceAndExitsNonZeroWhenItCannotSave) {
    if (!mounted) GTEST_SKIP() << "the game program cannot use this process's fault hook";
    const auto script = dir / "buy.qa";
    ASSERT_TRUE(FileSystem::WriteAllText(script, "prefs set Cash float 75\nprefs save\nwait 2\nscene Main\n"
                                                 "expect pref Cash 75\n"));
    {
        PreferencesStore store;
        store.Load(file);
        store.SetFloat("Cash", 50);
        ASSERT_TRUE(store.Flush());
    }
    const std::string before = FileText();
    const std::string args =
        "--data-dir \"" + data.string() + "\" --script \"" + script.string() + "\"";

    auto countOf = [](const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    disk.Fill();
    auto full = corner::test::RunGame(args);
    EXPECT_EQ(full.exitCode, corner::kExitUnsaved) << full.output;
    EXPECT_EQ(countOf(full.output, "could not save '"), 1) << full.output;
    EXPECT_NE(full.output.find("the player's data could not be saved"), std::string::npos)
        << full.output;
    EXPECT_NE(full.output.find("1 passed, 0 failed"), std::string::npos) << full.output;
    EXPECT_EQ(FileText(), before);

    disk.Free();
    disk.MakeReadOnly();
    auto readOnly = corner::test::RunGame(args);
    EXPECT_EQ(readOnly.exitCode, corner::kExitUnsaved) << readOnly.output;
    EXPECT_EQ(countOf(readOnly.output, "could not save '"), 1) << readOnly.output;
    EXPECT_EQ(FileText(), before);
}

} // namespace
} // namespace engine
