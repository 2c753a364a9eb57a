// The store flow end to end, as a player drives it: QA scripts over the real scenes. Where the
// QA runner has no `click` of its own yet, this harness gives it one that presses the named
// button; where it has one (pointer and event system), that one is used.
// The first run is the ctest QA script tests/qa/flow_first_run.qa; a second run of the real
// program on the same data folder must then go straight to the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/GameApp.h"
#include "app/QaRunner.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/Ads.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"

namespace {

const std::string kScripts = std::string(CORNER_SOURCE_DIR) + "/tests/store/flow/qa/";

bool Click(corner::QaContext& ctx, const corner::QaLine& line, std::string& error) {
    if (line.words.size() != 2) return error = "usage: click PATH", false;
    engine::GameObject* go = engine::GameObject::Find(line.words[1]);
    if (!go) return error = "'" + line.words[1] + "' names no active object", false;
    auto* button = go->GetComponent<engine::Button>();
    if (!button) return error = "'" + line.words[1] + "' is no button", false;
    if (!button->interactable) return error = "'" + line.words[1] + "' is not interactable", false;
    button->Press();
    ctx.Frames(1);
    return true;
}

// True when the runner already has a click: then a click on nothing fails for that reason, not
// because the command is missing.
bool RunnerHasClick(const corner::Options& options) {
    testing::internal::CaptureStdout();
    corner::RunQaSource("click Nowhere\n", "probe.qa", options);
    std::string out = testing::internal::GetCapturedStdout();
    return out.find("not available") == std::string::npos &&
           out.find("unknown command") == std::string::npos;
}

class FlowQaTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        options.headless = true;
        options.assets = std::string(CORNER_SOURCE_DIR) + "/assets";
        options.dataDir = (temp_ / "data").string();
        ASSERT_TRUE(corner::Boot(options));
        engine::AudioSystem::Get().UseNullBackend();
        engine::Ads::SetProvider(nullptr);
        static const bool hasClick = RunnerHasClick(options);
        if (!hasClick) corner::RegisterQaCommand("click", Click);
    }
    void TearDown() override {
        engine::Ads::Offline().Reset();
        engine::PreferencesStore::SetCurrent(nullptr);
        engine::Time::SetTimeScale(1);
        EngineFixture::TearDown();
    }
    int Run(const std::string& script, std::string& out) {
        testing::internal::CaptureStdout();
        int rc = corner::RunQaScript(kScripts + script, options);
        out = testing::internal::GetCapturedStdout();
        return rc;
    }
    corner::Options options;
};

TEST_F(FlowQaTest, SkipLeavesTheIntroAtOnce) {
    std::string out;
    EXPECT_EQ(Run("flow_intro_skip.qa", out), 0) << out;
}

TEST_F(FlowQaTest, MenuBalanceRewardedVideosAndPlay) {
    std::string out;
    EXPECT_EQ(Run("flow_menu.qa", out), 0) << out;
}

TEST_F(FlowQaTest, PauseResumeRestartAndHome) {
    std::string out;
    EXPECT_EQ(Run("flow_pause.qa", out), 0) << out;
}

TEST_F(FlowQaTest, GuardHireAndMusicBoxPurchase) {
    std::string out;
    EXPECT_EQ(Run("flow_purchases.qa", out), 0) << out;
}

TEST_F(FlowQaTest, MusicTracksFollowTheButtonsAndTheStoredIndex) {
    std::string out;
    EXPECT_EQ(Run("flow_music.qa", out), 0) << out;
}

// Two runs of the real program on one data folder.
TEST(FlowRuns, ASecondRunGoesFromTheLoadingSceneStraightToTheMenu) {
    auto data =
        std::filesystem::temp_directory_path() / ("corner-flow-runs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string logFile = data.string() + ".log";
    auto run = [&](const std::string& script, std::string& out) {
        std::string cmd = std::string("\"") + CORNER_BINARY + "\" --headless --data-dir \"" +
                          data.string() + "\" --script \"" + script + "\" > \"" + logFile +
                          "\" 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(logFile);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return rc;
    };
    std::string out;
    EXPECT_EQ(run(std::string(CORNER_SOURCE_DIR) + "/tests/qa/flow_first_run.qa", out), 0) << out;
    EXPECT_EQ(run(kScripts + "flow_second_run.qa", out), 0) << out;
    std::filesystem::remove_all(data);
    std::filesystem::remove(logFile);
}

} // namespace
