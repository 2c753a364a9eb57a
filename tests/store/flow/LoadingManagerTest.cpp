// The first scene's bar and routing: the intro on the very first run, the menu afterwards.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "store/flow/LoadingManager.h"
#include "tests/store/flow/FlowFixture.h"

namespace {

using engine::GameObject;

class LoadingManagerTest : public corner::test::FlowFixture {
protected:
    struct Run {
        double seconds = 0; // until the scene changed
        int highestPercent = 0;
        std::string lastText;
        float lastFill = 0;
    };
    // Builds the loading scene's bar and runs until the scene changes.
    Run RunLoading(float fillSpeed) {
        auto* bar = GameObject::Create("Fill")->AddComponent<engine::Image>();
        auto* text = corner::test::MakeText("Percentage");
        auto* loader = GameObject::Create("Loader")->AddComponent<store::LoadingManager>();
        loader->loadingPanelImage = bar;
        loader->percentageText = text;
        loader->fillSpeed = fillSpeed;
        Run run;
        engine::Ref<engine::Image> barRef = bar;
        while (scene() == "Test" && run.seconds < 30) {
            if (barRef) {
                run.lastFill = bar->fillAmount();
                run.lastText = text->text;
                run.highestPercent = std::max(run.highestPercent, std::stoi("0" + text->text));
            }
            Frames(1);
            run.seconds += 1.0 / 60;
        }
        return run;
    }
};

TEST_F(LoadingManagerTest, FirstRunGoesToTheIntroAndSetsTheFlagWithoutSaving) {
    Run run = RunLoading(0.4f);
    EXPECT_EQ(scene(), "Timeline");
    EXPECT_NEAR(run.seconds, 2.0, 0.1); // 0.8 at 0.4 a second
    EXPECT_EQ(run.highestPercent, 80);
    EXPECT_EQ(run.lastText, "80%");
    EXPECT_FLOAT_EQ(run.lastFill, 0.8f);
    EXPECT_EQ(prefs().GetInt("HasOpenedBefore"), 1);
    EXPECT_TRUE(prefs().dirty()); // it reaches the disk with the next save
}

TEST_F(LoadingManagerTest, LaterRunsGoStraightToTheMenu) {
    prefs().SetInt("HasOpenedBefore", 1);
    RunLoading(0.4f);
    EXPECT_EQ(scene(), "Main");
}

TEST_F(LoadingManagerTest, TheDefaultSpeedFillsOnePercentASecondAndRoundsThePercentage) {
    auto* bar = GameObject::Create("Fill")->AddComponent<engine::Image>();
    auto* text = corner::test::MakeText("Percentage");
    auto* loader = GameObject::Create("Loader")->AddComponent<store::LoadingManager>();
    loader->loadingPanelImage = bar;
    loader->percentageText = text;
    Seconds(37.5); // 0.01 a second: 37.5 s show 37.5%, rounded to a whole number
    EXPECT_NEAR(bar->fillAmount(), 0.375f, 0.002f);
    EXPECT_TRUE(text->text == "37%" || text->text == "38%") << text->text;
    EXPECT_EQ(scene(), "Test");
}

TEST_F(LoadingManagerTest, TheNextSceneIsRequestedOnce) {
    auto* loader = GameObject::Create("Loader")->AddComponent<store::LoadingManager>();
    loader->sceneLoaded = true; // already requested: the bar ends without asking again
    loader->fillSpeed = 10;
    Seconds(0.5);
    EXPECT_EQ(scene(), "Test");
}

} // namespace
