// The configuration store against real files in a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "kit/config/ConfigHandler.h"
#include "kit/config/ConfigManager.h"
#include "kit/config/ConfigWriter.h"
#include "platform/app/PreferencesStore.h"
#include "platform/io/FileSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Corvane::Configuration;
using engine::FileSystem;

// Runs the static ConfigManager, and the ConfigHandler component on top of it, against real files
// in the data folder. SetFilename picks the file and loads it into the table; Serialize and
// RemoveSectionKey change the table and leave the file to a later write. Because of that delay the
// tests look at the file through Read, which waits for pending writes first. The table and path
// outlive a test, so the fixture resets them both before and after each one.
class ConfigManagerTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ConfigManager::ResetForTests();
    }
    void TearDown() override {
        ConfigManager::ResetForTests();
        EngineFixture::TearDown();
    }
    std::string Folder() { return ConfigManager::GetFolderPath(FilePath::GameDataPath); }
    std::string Read(const std::string& name) {
        ConfigManager::WaitForWrites();
        std::string text;
        FileSystem::ReadAllText(Folder() + name, text);
        return text;
    }
};

TEST_F(ConfigManagerTest, FileNamesFollowTheExtensionRules) {
    // The extension is added only to a name that has none.
    EXPECT_EQ(ConfigManager::CheckExtension("GameConfig"), "GameConfig.cfg");
    EXPECT_EQ(ConfigManager::CheckExtension("Custom.ini"), "Custom.ini");
    ConfigManager::SetFilename("Custom.ini");
    EXPECT_EQ(ConfigManager::fullPath, Folder() + "Custom.ini");
    EXPECT_TRUE(Folder().ends_with("/Data/"));
    // SetFilename has already made the folder, so the file can be written straight away.
    ASSERT_TRUE(FileSystem::WriteAllText(Folder() + "Custom.ini", "[A]\nb \"c\"\n"));
    ConfigManager::RemoveFile(FilePath::GameDataPath, "Custom.ini");
    EXPECT_TRUE(FileSystem::Exists(Folder() + "Custom.ini")) << "RemoveFile looks for Custom.ini.cfg";
    // The source name is used as given, unlike in RemoveFile, while the bare target name gets
    // .cfg. The copy also relies on Custom.ini having survived the removal above.
    ConfigManager::DuplicateFile(FilePath::GameDataPath, "Custom.ini", "Copy");
    EXPECT_TRUE(FileSystem::Exists(Folder() + "Copy.cfg"));
}

TEST_F(ConfigManagerTest, ReadsTypedValuesAndReportsMissingOnesAsDefaults) {
    ASSERT_TRUE(FileSystem::CreateDirectories(Folder()));
    ASSERT_TRUE(FileSystem::WriteAllText(Folder() + "GameConfig.cfg", "[Game]\nVolume \"0.5\"\nSensitivity \"2\"\n"));
    ConfigManager::SetFilename("GameConfig");
    EXPECT_EQ(ConfigManager::GetSectionKeys("Game"), 2);
    EXPECT_FLOAT_EQ(ConfigManager::Deserialize<float>("Game", "Volume"), 0.5f);
    // A missing key or section gives the type's default without an error, but a value that is
    // there and does not convert throws: "0.5" is no int.
    EXPECT_EQ(ConfigManager::Deserialize<int>("Game", "Missing"), 0);
    EXPECT_EQ(ConfigManager::Deserialize<int>("Nope", "Volume"), 0);
    EXPECT_THROW(ConfigManager::Deserialize<int>("Game", "Volume"), Corvane::Helpers::ConversionError);
    EXPECT_FALSE(ConfigManager::ContainsSectionKey("Nope", "Volume"));
}

TEST_F(ConfigManagerTest, ManyWritesInOneFrameEndAsTheLastTableAndRemovalsRewriteCompactly) {
    ConfigManager::SetFilename("GameConfig");
    const int before = ConfigWriter::writesRun();
    // No frame runs inside this loop, so the 200 changes and the one after it share a single
    // write, which WaitForWrites in Read brings to its end.
    for (int i = 0; i < 200; ++i) ConfigManager::Serialize("Game", "Volume", std::to_string(i));
    ConfigManager::Serialize("Input", "Use", "E");
    EXPECT_EQ(Read("GameConfig.cfg"), "[Game]\nVolume \"199\"\n\n[Input]\nUse \"E\"\n");
    EXPECT_EQ(ConfigWriter::writesRun() - before, 1) << "one frame's changes make one write";
    // Over frames, each frame's write runs in turn and the file ends as the last table.
    for (int i = 0; i < 5; ++i) {
        ConfigManager::Serialize("Game", "Volume", "f" + std::to_string(i));
        Frames(1);
    }
    // The first write made the file without a leading break, and f0 to f4 then alternate: with,
    // without, with, without, with. That is why this text starts with a line break.
    EXPECT_EQ(Read("GameConfig.cfg"), "\n[Game]\nVolume \"f4\"\n\n[Input]\nUse \"E\"\n");
    // One write from the first part plus five, one for each frame.
    EXPECT_EQ(ConfigWriter::writesRun() - before, 6);

    // Use is the only key of Input, so the whole section must go with it.
    ConfigManager::RemoveSectionKey("Input", "Use");
    EXPECT_FALSE(ConfigManager::ContainsSection("Input"));
    EXPECT_EQ(Read("GameConfig.cfg"), "[Game]\nVolume \"f4\"\n");
}

TEST_F(ConfigManagerTest, ADamagedFileLosesOnlyItsBadLinesAndTheNextWriteIsClean) {
    ASSERT_TRUE(FileSystem::CreateDirectories(Folder()));
    // The broken line sits between two good ones, so the test shows that reading carries on in the
    // same section after it.
    ASSERT_TRUE(FileSystem::WriteAllText(Folder() + "GameConfig.cfg",
                                         "[Input]\nForward \"W\"\nthis line is broken\nUse \"E\"\n[Game]\nVolume \"0.8\"\n"));
    engine::LogCapture log;
    ConfigManager::SetFilename("GameConfig");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "line 3"));
    EXPECT_EQ(ConfigManager::Deserialize("Input", "Use"), "E");
    EXPECT_EQ(ConfigManager::Deserialize("Game", "Volume"), "0.8");
    ConfigManager::Serialize("Game", "Volume", "0.9");
    // The file is rebuilt from the table, so the broken line disappears. The leading break is
    // there because the damaged file began directly with a header.
    EXPECT_EQ(Read("GameConfig.cfg"), "\n[Input]\nForward \"W\"\nUse \"E\"\n\n[Game]\nVolume \"0.9\"\n");
}

TEST_F(ConfigManagerTest, TheMenuHandlerStoresTheNameAndOnlyBareNamesAreFileNames) {
    engine::LogCapture log;
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<ConfigHandler>();
    // No frame runs between AddComponent and these checks, so the handler must have looked for its
    // file by the time AddComponent returns.
    EXPECT_TRUE(menu->Error) << "no file yet";
    EXPECT_TRUE(log.Contains("Config will be created automatically."));
    EXPECT_EQ(engine::PreferencesStore::Current().GetString("GameConfig"), "GameConfig");
    struct Case {
        const char* name;
        bool bare;
    };
    // A single dot is accepted, as in Player-2.cfg, but two in a row are refused even inside a
    // name, as in a..b. Slashes, spaces and the empty name fail too.
    const Case cases[] = {{"GameConfig", true}, {"Player-2.cfg", true}, {"a_b", true}, {"../evil", false},
                          {"/etc/passwd", false}, {"sub/dir", false}, {"..", false}, {"", false},
                          {"a..b", false}, {"with space", false}};
    for (const auto& c : cases) EXPECT_EQ(ConfigHandler::IsBareFileName(c.name), c.bare) << c.name;
}

TEST_F(ConfigManagerTest, WhatIsNotASmallRegularFileIsNotReadAndTheTableIsKept) {
    const std::string path = Folder() + "GameConfig.cfg";
    // The oversized file opens with a valid Volume of 0.5, so finding 0.25 afterwards proves that
    // not even its first lines were taken. An ASSERT inside a lambda leaves only that lambda, so
    // the checks in the loop still run after a failed setup.
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a file over the limit",
         [&] { ASSERT_TRUE(FileSystem::WriteAllText(path, "[Game]\nVolume \"0.5\"\n" + std::string(1100000, '#'))); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [&] { ASSERT_TRUE(FileSystem::CreateDirectories(path)); }},
    };
    for (const auto& c : cases) {
        ConfigManager::ResetForTests();
        // Each case puts something else at the same path, and mkfifo fails if the path exists, so
        // the folder is emptied first.
        std::filesystem::remove_all(Folder());
        ASSERT_TRUE(FileSystem::CreateDirectories(Folder()));
        c.make();
        engine::LogCapture log;
        // This value is set before SetFilename so that a refused file can be told apart from a
        // table that was cleared.
        ConfigManager::ConfigDictionary.Update("Game", "Volume", "0.25");
        // Opening a FIFO for reading normally blocks until a writer opens it, and here no writer
        // ever does.
        ConfigManager::SetFilename("GameConfig"); // must return at once, even for the FIFO
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Config Error")) << c.what;
        EXPECT_EQ(ConfigManager::Deserialize("Game", "Volume"), "0.25") << c.what;
    }
}

TEST_F(ConfigManagerTest, AFirstStartMakesTheFolderAndReadsNothing) {
    // The fixture does not create the data folder, which is why tests that place a file before
    // SetFilename call CreateDirectories themselves.
    ASSERT_FALSE(FileSystem::Exists(Folder()));
    engine::LogCapture log;
    ConfigManager::SetFilename("GameConfig");
    EXPECT_TRUE(FileSystem::IsDirectory(Folder()));
    // A missing file is a normal first start and must not be logged like an unreadable one.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "Config Error"));
    EXPECT_FALSE(ConfigManager::ContainsSection("Game"));
}

} // namespace
