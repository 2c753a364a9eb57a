// Data files and the configuration file survive the game being killed at any moment of a write. A
// child process writes a known sequence of states into both as fast as it can and is killed with
// SIGKILL at random moments, 100 times; after each kill both files must read back whole, holding
// the state before or after the write that was interrupted.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "kit/config/ConfigFormat.h"
#include "kit/config/ConfigWriter.h"
#include "kit/save/JsonManager.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"

namespace {

using Corvane::Configuration::ConfigFormat;
using Corvane::Configuration::ConfigTable;
using Corvane::Configuration::ConfigWriter;
using Corvane::JsonManager::JsonManager;
using engine::FileSystem;

// The document of a step spans several write chunks for some steps, so kills land mid-write.
std::string payloadFor(int step) {
    return std::string((static_cast<size_t>(step) * 7919u) % (3 * FileSystem::kWriteChunkSize), 'a' + step % 26);
}

void setUp(const std::filesystem::path& dir) {
    JsonManager::ResetForTests();
    JsonManager::folderPath = dir.string() + "/";
    JsonManager::pathSet = true;
    JsonManager::enableEncryption = true;
    JsonManager::SetCipherKey("0123456789abcdef0123456789abcdef");
}

[[noreturn]] void runWriter(const std::filesystem::path& dir, int fd) {
    setUp(dir);
    for (int step = 1;; ++step) {
        if (::write(fd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
        JsonManager::ClearArray();
        JsonManager::AddPair("Step", step);
        JsonManager::AddPair("Payload", payloadFor(step));
        if (!JsonManager::SerializeJsonData("Save0", false)) ::_exit(4);
        ConfigTable table;
        table.Update("Game", "Step", std::to_string(step));
        table.Update("Game", "Payload", payloadFor(step));
        if (!ConfigWriter::WriteNow((dir / "GameConfig.cfg").string(), table, ConfigWriter::Form::Written)) ::_exit(5);
    }
}

TEST(DataFileCrashTest, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    engine::test::TempFolder dir;
    std::mt19937 random(20261226);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int prevSave = 0, prevConfig = 0; // what the files held after the previous kill (0: none)
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            runWriter(dir.path(), fds[1]);
        }
        ::close(fds[1]);
        int step = 0, begun = 0;
        if (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) begun = step;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) begun = step;
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own";
        ASSERT_GE(begun, 1);
        // Step N is announced, then written to the data file, then to the configuration file, so
        // each holds N or the step before it (the previous child's when N is 1).
        auto allowed = [&](int saved, int prev) { return saved == begun || saved == (begun > 1 ? begun - 1 : prev); };

        // Every child starts again from step 1, so a file holds a step of this child or, when the
        // child was killed inside its first write, whatever the previous child left.
        setUp(dir.path());
        int save = 0, config = 0;
        if (FileSystem::Exists(dir / "Save0.sav")) {
            ASSERT_TRUE(JsonManager::DeserializeData("Save0"));
            const auto& doc = JsonManager::Json();
            ASSERT_TRUE(doc.is_object());
            save = doc["Step"].get<int>();
            EXPECT_EQ(doc["Payload"].get<std::string>(), payloadFor(save));
        }
        EXPECT_TRUE(allowed(save, prevSave)) << "data file holds step " << save << ", step " << begun << " was begun";
        if (FileSystem::Exists(dir / "GameConfig.cfg")) {
            std::vector<std::string> lines, keys, problems;
            ASSERT_TRUE(FileSystem::ReadAllLines(dir / "GameConfig.cfg", lines));
            ConfigTable table;
            EXPECT_EQ(ConfigFormat::Read(lines, table, keys, problems), 0);
            ASSERT_NE(table.Find("Game"), nullptr);
            config = std::stoi(*ConfigTable::Find(*table.Find("Game"), "Step"));
            const std::string* payload = ConfigTable::Find(*table.Find("Game"), "Payload");
            EXPECT_EQ(payload ? *payload : std::string(), payloadFor(config));
        }
        EXPECT_TRUE(allowed(config, prevConfig)) << "config holds step " << config << ", step " << begun << " was begun";
        prevSave = save;
        prevConfig = config;
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            FileSystem::RemoveAbandonedTemporaries(e.path());
    }
    JsonManager::ResetForTests();
}

} // namespace
