// The kit's files on a full disk: a data file (save game) or the configuration file written when
// there is no room fails with an error naming the file and the system's reason, never as a
// success; the file already there stays byte for byte, no temporary is left, and once there is
// room again the next write lands. The disk is the kit's documents folder, a real small tmpfs
// (SmallDisk), or the fault hook where mounting is not allowed.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "kit/config/ConfigManager.h"
#include "kit/save/JsonManager.h"
#include "kit/save/SaveLoadScriptable.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/loop/EngineSystem.h"
#include "platform/loop/WorkerTasks.h"
#include "tests/platform/io/TempFolder.h"
#include "tests/support/SmallDisk.h"

namespace {

using Corvane::JsonManager::JsonManager;
using Corvane::JsonManager::SaveLoadScriptable;
using engine::FileSystem;
using engine::LogType;
namespace Config = Corvane::Configuration;

class KitDiskFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::SetDocumentsFolder((dir / "Documents").string());
        JsonManager::ResetForTests();
        Config::ConfigManager::ResetForTests();
    }
    void TearDown() override {
        JsonManager::ResetForTests();
        Config::ConfigManager::ResetForTests();
        // As the game does at quit: the worker thread ends, and OpenSSL's state for it with it.
        engine::WorkerTasks::Get().Shutdown();
        engine::Application::SetDocumentsFolder("");
    }
    std::string Text(const std::string& path) const {
        std::string text;
        EXPECT_TRUE(FileSystem::ReadAllText(path, text)) << path;
        return text;
    }
    // Errors of the kit's writers since the last look, with the system's reason when the disk
    // is real.
    void ExpectWriteFailed(const std::string& what, const std::string& path) {
        EXPECT_TRUE(log.Contains(LogType::Error, what + path)) << what << path;
        if (disk.mounted()) {
            EXPECT_TRUE(log.Contains(LogType::Error, std::strerror(ENOSPC)));
        }
        log.Clear();
    }

    engine::test::TempFolder dir;
    // The kit's documents folder: DOCS/<product name>, with the data files in SavedGame/.
    corner::test::SmallDisk disk{dir / "Documents" / "Corner Store"};
    engine::LogCapture log;
};

TEST_F(KitDiskFaultTest, AFullDiskFailsADataFileWriteAndKeepsTheOldFile) {
    SaveLoadScriptable settings;
    settings.enableEncryption = true;
    settings.cipherKey = "0123456789abcdef0123456789abcdef";
    settings.filePath = Corvane::JsonManager::FilePath::DocumentsPath;
    JsonManager::Settings(settings, false);
    const std::string file = JsonManager::GetCurrentPath() + "Save0.sav";
    auto table = [](int step, std::size_t payload) {
        JsonManager::ClearArray();
        JsonManager::AddPair("Step", step);
        JsonManager::AddPair("Payload", std::string(payload, 'p'));
    };
    auto stepOnDisk = [&] {
        EXPECT_TRUE(JsonManager::DeserializeDataFromPath(file));
        return JsonManager::Json().value("Step", 0);
    };
    // The two ways a data file is written; each says whether it reported success.
    struct Writer {
        const char* name;
        std::function<bool()> write;
    };
    const Writer writers[] = {
        {"at once", [] { return JsonManager::SerializeJsonData("Save0", false); }},
        {"on the worker",
         [&] {
             const int errors = log.Count(LogType::Error);
             auto task = JsonManager::SerializeJsonDataAsync(file, false);
             engine::WorkerTasks::JoinAll();
             EXPECT_TRUE(task->done());
             return log.Count(LogType::Error) == errors;
         }},
    };
    int step = 0;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        table(++step, 16);
        ASSERT_TRUE(w.write());
        const std::string before = Text(file);

        disk.Fill();
        table(step + 100, 64 * 1024); // does not fit what is left
        EXPECT_FALSE(w.write());
        ExpectWriteFailed("[JsonManager] Could not write ", file);
        EXPECT_EQ(Text(file), before);
        EXPECT_EQ(FileSystem::List(disk.folder() / "SavedGame").size(), 1u) << "a temporary left";
        EXPECT_EQ(stepOnDisk(), step);

        disk.Free();
        table(++step, 64 * 1024);
        EXPECT_TRUE(w.write());
        EXPECT_EQ(stepOnDisk(), step);
        EXPECT_EQ(log.Count(LogType::Error), 0);
    }
}

TEST_F(KitDiskFaultTest, AFullDiskFailsAConfigurationWriteAndKeepsTheOldFileAndTheTable) {
    using Config::ConfigManager;
    ConfigManager::SetFilePath(Config::FilePath::DocumentsPath);
    ConfigManager::SetFilename("GameConfig");
    const std::string file = ConfigManager::fullPath;
    ASSERT_EQ(file, (disk.folder() / "GameConfig.cfg").string());
    ConfigManager::Serialize("Game", "Volume", "0.5");
    ConfigManager::WaitForWrites();
    const std::string before = Text(file);

    disk.Fill();
    // A change (the frame's write of the whole table) and a removal (the compact rewrite at once)
    // both fail and say so; the file stays, the table keeps what was set.
    ConfigManager::Serialize("Game", "Notes", std::string(64 * 1024, 'n'));
    ConfigManager::WaitForWrites();
    ExpectWriteFailed("Config Error: could not write ", file);
    ConfigManager::RemoveSectionKey("Game", "Volume");
    ExpectWriteFailed("Config Error: could not write ", file);
    EXPECT_EQ(Text(file), before);
    EXPECT_EQ(disk.Names(), std::vector<std::string>{"GameConfig.cfg"}) << "a temporary left";
    EXPECT_EQ(ConfigManager::Deserialize("Game", "Notes").value_or("").size(), 64u * 1024u);

    // With room again the next change writes the whole table, what failed before included.
    disk.Free();
    ConfigManager::Serialize("Game", "Sensitivity", "2");
    ConfigManager::WaitForWrites();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    ConfigManager::ResetForTests();
    ConfigManager::SetFilePath(Config::FilePath::DocumentsPath);
    ConfigManager::SetFilename("GameConfig");
    EXPECT_EQ(ConfigManager::Deserialize("Game", "Notes").value_or("").size(), 64u * 1024u);
    EXPECT_EQ(ConfigManager::Deserialize("Game", "Sensitivity"), "2");
    EXPECT_FALSE(ConfigManager::ContainsSectionKey("Game", "Volume"));
}

// A failed write is not left to the next change: the table is written again (once a second in
// play, without a new error line each time) and lands as soon as there is room, or at quit; a
// quit that still cannot write says the changes are lost.
TEST_F(KitDiskFaultTest, AFailedConfigurationWriteIsWrittenAgainWhenThereIsRoomOrAtQuit) {
    using Config::ConfigManager;
    ConfigManager::SetFilePath(Config::FilePath::DocumentsPath);
    ConfigManager::SetFilename("GameConfig");
    const std::string file = ConfigManager::fullPath;
    ConfigManager::Serialize("Game", "Volume", "0.5");
    ConfigManager::WaitForWrites();
    auto onDisk = [&](const std::string& key) {
        Config::ConfigManager::ResetForTests();
        ConfigManager::SetFilePath(Config::FilePath::DocumentsPath);
        ConfigManager::SetFilename("GameConfig");
        return ConfigManager::Deserialize("Game", key);
    };
    const std::string big(64 * 1024, 'n');

    // In play: retried quietly while the disk is full, written once there is room.
    disk.Fill();
    ConfigManager::Serialize("Game", "Notes", big);
    ConfigManager::WaitForWrites();
    ExpectWriteFailed("Config Error: could not write ", file);
    ConfigManager::RetryFailedWrite();
    ConfigManager::WaitForWrites();
    EXPECT_EQ(log.Count(LogType::Error), 0) << "a retry logged the failure again";
    disk.Free();
    ConfigManager::RetryFailedWrite();
    ConfigManager::WaitForWrites();
    EXPECT_TRUE(log.Contains(LogType::Log, "Config: " + file + " is written again."));
    EXPECT_EQ(onDisk("Notes").value_or("").size(), big.size());

    // At quit, with room again.
    disk.Fill();
    ConfigManager::Serialize("Game", "Sensitivity", "3");
    ConfigManager::WaitForWrites();
    ExpectWriteFailed("Config Error: could not write ", file);
    disk.Free();
    ConfigManager::System().Shutdown();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(onDisk("Sensitivity"), "3");

    // At quit, still full: the loss is said.
    disk.Fill();
    ConfigManager::Serialize("Game", "Sensitivity", "4");
    ConfigManager::WaitForWrites();
    ExpectWriteFailed("Config Error: could not write ", file);
    ConfigManager::System().Shutdown();
    EXPECT_TRUE(log.Contains(LogType::Error, "Config Error: the settings could not be saved to " +
                                                 file + "; the last changes are lost."));
    disk.Free();
    EXPECT_EQ(onDisk("Sensitivity"), "3");
}

} // namespace
