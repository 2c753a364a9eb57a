// The kit's QA commands pass on what is there and fail on what is not, with the line that failed;
// commands that cannot run stop the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/QaRunner.h"
#include "kit/config/ConfigManager.h"
#include "platform/app/Application.h"
#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/QaScript.h"

namespace {

using Corvane::Configuration::ConfigManager;

// Runs whole QA scripts in-process against a small Room scene, then checks the runner's exit code,
// the failed line numbers and the printed reasons. SetUp writes the assets, loads the build list
// and clears ConfigManager; Run hands a script to the runner and collects what it prints. One test
// lets failed expectations pile up in a single script, the other gives each unrunnable command a
// script of its own. ConfigManager's state outlives a test, so it is reset on both sides.
class QaKitCommandsTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteAsset("scenes/Room.json", R"({"objects":[
            {"name":"Arm","rotation":[30,0,0]},
            {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Volume","components":[{"type":"RectTransform"},{"type":"Image"},
                                              {"type":"Slider","value":0.25}]}]}]})");
        WriteAsset("build.json", R"({"scenes":["Room"]})");
        WriteAsset("data/SaveSettings.json",
                   R"({"asset":"SaveLoadScriptable","enableEncryption":false,"filePath":"GameSavesPath"})");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        ConfigManager::ResetForTests();
    }
    void TearDown() override {
        // The reset comes before the base TearDown, while the engine fixture is still up.
        ConfigManager::ResetForTests();
        EngineFixture::TearDown();
    }
    int Run(const std::string& script, std::string& out) {
        return corner::test::RunQaScript(script, options, out);
    }
    corner::Options options;
};

TEST_F(QaKitCommandsTest, EachExpectationPassesOnWhatIsThereAndFailsOnWhatIsNot) {
    ConfigManager::ConfigDictionary.Update("Game", "Volume", "0.5");
    const std::string script = R"(scene Room
file put Notes/a.txt "one\ntwo"
expect file Notes/a.txt
expect file Notes/b.txt
expect file-missing Notes/b.txt
expect file-missing Notes/a.txt
expect file-text Notes/a.txt "one\ntwo"
expect file-text Notes/a.txt "one"
file put Saves/s.json "{\"hp\": 7, \"name\": \"Ada\"}"
expect json Saves/s.json /hp 7
expect json Saves/s.json /name "Eve"
expect json Saves/s.json /none 1
expect config Game Volume "0.5"
expect config Game Volume "0.6"
expect config Game Missing "0.5"
expect field Canvas/Volume Slider value 0.25
expect field Canvas/Volume Slider value 0.5
expect timescale 1
expect timescale 0.5
expect cursor free
expect cursor locked
expect quality antiAliasing 0
expect quality antiAliasing 8
expect tilt Arm 30 0.1
expect tilt Arm 0 1
frame time 0.25
)";
    std::string out;
    EXPECT_EQ(Run(script, out), 1);
    // Lines count from 1 at scene Room. The scene, file put and frame time commands run but are
    // not tallied, so 26 lines give 10 + 12 = 22 results.
    EXPECT_EQ(corner::test::FailedLines(out), (std::vector<int>{4, 6, 8, 11, 12, 14, 15, 17, 19, 21, 23, 25})) << out;
    EXPECT_NE(out.find("10 passed, 12 failed"), std::string::npos) << out;
    EXPECT_FLOAT_EQ(engine::Engine::Get().fixedFrameTime(), 0.25f);
}

TEST_F(QaKitCommandsTest, CommandsThatCannotRunStopTheScriptWithWhy) {
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"file put ../outside.txt \"x\"", "inside the data folder"},
        {"expect file /etc/passwd", "inside the data folder"},
        {"expect tilt Nobody 0 1", "Nobody"},
        {"expect tilt Arm level 1", "level"},
        {"expect quality sharpness 1", "unknown quality setting"},
        {"frame time 0", "usage: frame time"},
        {"expect cursor sideways", "usage: expect cursor"},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_NE(Run(std::string("scene Room\n") + c.line + "\n", out), 0) << c.line;
        EXPECT_NE(out.find("line 2"), std::string::npos) << c.line << "\n" << out;
        EXPECT_NE(out.find(c.why), std::string::npos) << c.line << "\n" << out;
    }
    // A refusal has to come before the write: no file may have appeared beside the data folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(engine::Application::persistentDataPath()) /
                                         ".." / "outside.txt"));
}

} // namespace
