// Damaged outside data of every kind the game reads: each gives a clear message and loses nothing
// that was good. Scene files and preferences go through the engine as the game drives it; QA
// scripts and sounds through the game program itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <variant>

#include "app/GameApp.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/io/FileSystem.h"
#include "tests/hardening/GameRun.h"
#include "tests/platform/io/TempFolder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::string text;
    EXPECT_TRUE(FileSystem::ReadAllText(path, text)) << path;
    return text;
}

// The game's own assets and layers in a fresh engine.
class BadSceneFileTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        corner::test::CopyGameAssets(temp_ / "assets");
        AudioSystem::Get().UseNullBackend();
        ASSERT_TRUE(corner::LoadLayers());
        ASSERT_TRUE(SceneManager::LoadBuildList());
    }
    void TearDown() override {
        Layers::ResetNames();
        EngineFixture::TearDown();
    }
};

TEST_F(BadSceneFileTest, GamePlayCutAtEveryTenthIsRefusedByLineAndColumnAndTheMenuStays) {
    const auto file = temp_ / "assets" / "scenes" / "GamePlay.json";
    const std::string whole = readFile(file);
    ASSERT_TRUE(SceneManager::LoadSceneNow("Main"));
    const std::string menuRoot =
        SceneManager::GetActiveScene()->GetRootGameObjects().front()->name();

    for (int tenth = 0; tenth < 10; ++tenth) {
        const std::size_t cut = whole.size() * tenth / 10;
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
        ASSERT_TRUE(FileSystem::WriteAllText(file, whole.substr(0, cut)));
        LogCapture log;
        SceneManager::LoadScene("GamePlay");
        Frames(2);
        EXPECT_EQ(SceneManager::activeSceneName(), "Main");
        EXPECT_NE(World::Get().FindPath(menuRoot, true), nullptr);
        ASSERT_EQ(log.Count(LogType::Error), 2);
        const auto lines = log.Lines();
        const std::string error = std::find_if(lines.begin(), lines.end(), [](auto& l) {
                                      return l.type == LogType::Error;
                                  })->text;
        EXPECT_NE(error.find(file.string() + ": JSON syntax error at line "), std::string::npos)
            << error;
        EXPECT_NE(error.find(", column "), std::string::npos) << error;
        EXPECT_TRUE(
            log.Contains(LogType::Error, "Scene 'GamePlay' has errors and does not start."));
    }

    // The whole file starts.
    ASSERT_TRUE(FileSystem::WriteAllText(file, whole));
    SceneManager::LoadScene("GamePlay");
    Frames(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
}

using Values = std::map<std::string, PreferencesStore::Value, std::less<>>;

struct PrefsCase {
    const char* what;
    std::string text;
    bool movedAside;  // the whole file is refused
    Values kept;      // else: what the store holds
    int dropped;      // entries dropped, one warning each
    const char* says; // in the error (moved aside) or in a warning
};

std::string randomBytes() {
    std::mt19937 random(7);
    std::string bytes(512, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::string prefsWith(const std::string& cashEntry) {
    return R"({"version": 1, "values": {"Cash": )" + cashEntry +
           R"(, "Coins": {"type": "int", "value": 40}, "Name": {"type": "string", "value": "Ann"}}})";
}

TEST(BadPrefsFileTest, DamagedFilesAreMovedAsideIntactAndBadEntriesDroppedKeepingTheRest) {
    const Values goodKeys = {{"Coins", 40}, {"Name", std::string("Ann")}};
    const PrefsCase cases[] = {
        {"zero bytes", "", true, {}, 0, "JSON syntax error at line 1, column 1"},
        {"spaces", "    \n\t  \n", true, {}, 0, "JSON syntax error at line 3"},
        {"random bytes", randomBytes(), true, {}, 0, "JSON syntax error at line"},
        {"a version that is text",
         R"({"version": "1", "values": {}})",
         true,
         {},
         0,
         "no \"version\" number"},
        {"values that are a list",
         R"({"version": 1, "values": [40]})",
         true,
         {},
         0,
         "no \"values\" object"},
        {"NaN, which JSON has not",
         prefsWith(R"({"type": "float", "value": NaN})"),
         true,
         {},
         0,
         "JSON syntax error at line 1"},
        {"entries of the wrong type",
         R"({"version": 1, "values": {"Cash": {"type": "float", "value": "62"},
            "Day": {"type": "int", "value": 2.5}, "Name": {"type": "string", "value": ["Ann"]},
            "Coins": {"type": "int", "value": 40}, "Flag": {"type": "bool", "value": true}}})",
         false,
         {{"Coins", 40}},
         4,
         "dropped key \"Name\": string value [\"Ann\"] is not a string"},
        {"NaN as text for Cash", prefsWith(R"({"type": "float", "value": "NaN"})"), false, goodKeys,
         1, "dropped key \"Cash\""},
        {"1e39 for Cash", prefsWith(R"({"type": "float", "value": 1e39})"), false, goodKeys, 1,
         "dropped key \"Cash\": float value 1e+39 is not a finite number in the float range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder dir;
        const auto file = dir / PreferencesStore::kFileName;
        ASSERT_TRUE(FileSystem::WriteAllText(file, c.text));
        LogCapture log;
        auto& store = PreferencesStore::Open(file); // as the game opens it at start
        if (c.movedAside) {
            EXPECT_TRUE(store.values().empty());
            EXPECT_FALSE(FileSystem::Exists(file));
            ASSERT_EQ(log.Count(LogType::Error), 1);
            EXPECT_TRUE(log.Contains(LogType::Error, c.says));
            EXPECT_TRUE(
                log.Contains(LogType::Error, "moved it to '" + file.string() + ".corrupt-"));
        } else {
            EXPECT_EQ(store.values(), c.kept);
            EXPECT_EQ(log.Count(LogType::Error), 0);
            EXPECT_EQ(log.Count(LogType::Warning), c.dropped);
            EXPECT_TRUE(log.Contains(LogType::Warning, c.says));
            EXPECT_EQ(readFile(file), c.text) << "read, not written";
        }

        // The game goes on and saves; what was refused stays as it was beside the new file.
        store.SetFloat("Cash", 50);
        ASSERT_TRUE(store.Flush());
        PreferencesStore back;
        ASSERT_TRUE(back.Load(file));
        Values expected = c.kept;
        expected["Cash"] = 50.0f;
        EXPECT_EQ(back.values(), expected);
        const auto aside = FileSystem::List(dir.path(), "prefs.json.corrupt-*");
        ASSERT_EQ(aside.size(), c.movedAside ? 1u : 0u);
        if (c.movedAside) {
            EXPECT_EQ(readFile(aside.front()), c.text);
        }
        PreferencesStore::SetCurrent(nullptr);
    }
}

// An unknown command anywhere fails the script before any line runs, so the commands above it
// change nothing; an unknown expectation stops the script where it stands.
TEST(BadQaScriptTest, UnknownCommandsFailWithTheirLineAndRunNothing) {
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"prefs set Cash float 5\nprefs save\nfly to Shop/OpenSign\n",
         "line 3: unknown command 'fly'"},
        {"# comment\nScene Main\nprefs set Cash float 5\nprefs save\n",
         "line 2: unknown command 'Scene'"},
        {"prefs set Cash float 5\nprefs save\n\n  wiat 2 # typo\n",
         "line 4: unknown command 'wiat'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        test::TempFolder dir;
        const auto prefs = dir / "data" / PreferencesStore::kFileName;
        {
            FileSystem::CreateDirectories(dir / "data");
            PreferencesStore store;
            store.Load(prefs);
            store.SetFloat("Cash", 50);
            ASSERT_TRUE(store.Flush());
        }
        const std::string before = readFile(prefs);
        ASSERT_TRUE(FileSystem::WriteAllText(dir / "bad.qa", c.script));
        auto run = corner::test::RunGame("--data-dir \"" + (dir / "data").string() +
                                         "\" --script \"" + (dir / "bad.qa").string() + "\"");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("0 passed, 1 failed"), std::string::npos) << run.output;
        EXPECT_EQ(readFile(prefs), before) << "a line of the script ran";
    }
}

// Sounds whose headers lie: the scene still starts with those sounds silent, each file is named
// with what is wrong, and the good sounds load.
TEST(BadWavFileTest, LyingHeadersAreNamedAndTheSceneStartsWithThoseSoundsSilent) {
    test::TempFolder dir;
    const auto assets = dir / "assets";
    corner::test::CopyGameAssets(assets);
    auto damage = [&](const char* clip, std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(FileSystem::ReadAllBytes(assets / "audio" / clip, bytes));
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        ASSERT_TRUE(FileSystem::WriteAtomic(assets / "audio" / clip, bytes));
    };
    // The generator writes the 44-byte canonical header: RIFF size at 4, byte rate at 28, data
    // size at 40.
    damage("music_1.wav", 40, 0x7FFFFFF0u);     // more data than the file holds
    damage("ambience_hum.wav", 4, 0xFFFFFFF0u); // a RIFF size past the end
    damage("till.wav", 28, 12345u);             // a byte rate that fits nothing
    ASSERT_TRUE(FileSystem::WriteAllText(dir / "play.qa",
                                         "scene GamePlay\nexpect scene GamePlay\nwait 1\n"));

    auto run = corner::test::RunGame("--assets \"" + assets.string() + "\" --data-dir \"" +
                                     (dir / "data").string() + "\" --script \"" +
                                     (dir / "play.qa").string() + "\"");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("1 passed, 0 failed"), std::string::npos) << run.output;
    for (const char* says : {"music_1.wav' is not a usable WAV file: chunk 'data' claims",
                             "ambience_hum.wav' is not a usable WAV file: header claims",
                             "till.wav' is not a usable WAV file: byte rate 12345 does not match"})
        EXPECT_NE(run.output.find(says), std::string::npos) << says << "\n" << run.output;
    EXPECT_EQ(run.output.find("music_2.wav' is not"), std::string::npos) << run.output;
}


// A data folder that is no folder name and a build list that reaches outside assets/scenes/ or
// names nothing: refused with one clear line before anything runs, the player's data untouched.
TEST(BadStartTest, AnEmptyDataFolderAndBuildListsOutsideTheScenesAreRefusedInOneLine) {
    test::TempFolder dir;
    const auto assets = dir / "assets";
    corner::test::CopyGameAssets(assets);
    struct Case {
        const char* buildList; // null: the game's own
        const char* args;
        int exitCode;
        const char* says;
    } cases[] = {
        {nullptr, "--data-dir \"\" --seconds 0.1", 2,
         "--data-dir needs a folder name, got an empty one"},
        {R"({"scenes": ["Loading", "../../x"]})", "--seconds 0.1", 1,
         "scene name \"../../x\" is not a file name inside assets/scenes/"},
        {R"({"scenes": ["/etc/passwd"]})", "--seconds 0.1", 1,
         "scene name \"/etc/passwd\" is not a file name inside assets/scenes/"},
        {R"({"scenes": []})", "--seconds 0.1", 1, "the build list names no scenes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        if (c.buildList) {
            ASSERT_TRUE(FileSystem::WriteAllText(assets / "build.json", c.buildList));
        }
        auto run = corner::test::RunGame("--assets \"" + assets.string() + "\" " +
                                         (std::string(c.args).find("--data-dir") == std::string::npos
                                              ? "--data-dir \"" + (dir / "data").string() + "\" "
                                              : std::string()) +
                                         c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(FileSystem::Exists(dir / "data" / PreferencesStore::kFileName));
    }
}

} // namespace
