// The menu, the pause panel and the intro loader: balances, adverts, time scale and scene
// switches, with the fake advertising provider.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/services/Ads.h"
#include "platform/services/FakeAdsProvider.h"
#include "platform/services/Timeline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "store/flow/GameManager.h"
#include "store/flow/GameplayManager.h"
#include "store/flow/TimelineSceneLoader.h"
#include "tests/store/flow/FlowFixture.h"

namespace {

using engine::GameObject;
using engine::Time;

// Puts the menu or the pause panel into an otherwise empty scene and drives them by calling their
// methods. Results are read from the preferences, the time scale, the scene name and the fake
// provider's advert counts.
class GameFlowTest : public corner::test::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        engine::Ads::SetProvider(&ads);
    }
    void TearDown() override {
        // The provider is a member of this fixture and the URL handler of one test captures a
        // local vector by reference, so both are unhooked here, before what they point to can be
        // used after its end.
        engine::Ads::SetProvider(nullptr);
        engine::Application::SetURLHandler(nullptr);
        FlowFixture::TearDown();
    }
    // The links are set after AddComponent and before any frame, so a test that needs the menu to
    // have read the balance must run a frame first. The panel starts inactive so that Play can be
    // seen to show it.
    store::GameManager* MakeMenu() {
        coins = corner::test::MakeText("Coins");
        percent = corner::test::MakeText("Percentage");
        panel = GameObject::Create("LoadingPanel");
        panel->SetActive(false);
        fill = GameObject::Create("Fill")->AddComponent<engine::Image>();
        auto* menu = GameObject::Create("Menu")->AddComponent<store::GameManager>();
        menu->CoinsText = coins;
        menu->percentageText = percent;
        menu->loadingPanel = panel;
        menu->fillImage = fill;
        return menu;
    }
    // Like MakeMenu, it runs no frame itself. The pause panel starts hidden so that each change
    // made by pausing and resuming shows.
    store::GameplayManager* MakeStore() {
        pausePanel = GameObject::Create("PausePanel");
        pausePanel->SetActive(false);
        auto* store = GameObject::Create("Gameplay")->AddComponent<store::GameplayManager>();
        store->PausePanel = pausePanel;
        return store;
    }
    engine::FakeAdsProvider ads;
    corner::test::FlowTestText* coins = nullptr;
    corner::test::FlowTestText* percent = nullptr;
    GameObject* panel = nullptr;
    GameObject* pausePanel = nullptr;
    engine::Image* fill = nullptr;
};

TEST_F(GameFlowTest, FirstMenuStartWritesAndSavesFiftyLaterStartsKeepTheBalance) {
    prefs().SetInt("HasOpenedBefore", 1); // unsaved, as the loading scene leaves it
    auto* first = MakeMenu();
    Frames(1);
    EXPECT_EQ(coins->text, "50.00");
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 50);
    EXPECT_FALSE(prefs().dirty()); // saved, and the flag with it
    engine::Destroy(&first->gameObject());
    Frames(1);
    // A balance other than 50 shows that the second start leaves it alone; it also checks the two
    // fixed decimals, 12.5 becoming "12.50".
    prefs().SetFloat("Cash", 12.5f);
    MakeMenu();
    Frames(1);
    EXPECT_EQ(coins->text, "12.50");
}

TEST_F(GameFlowTest, TheMenuShowsAChangeMadeElsewhereWithinAFrame) {
    MakeMenu();
    Frames(1);
    // Only the preferences change here; no method of the menu is called, so the menu has to pick
    // up the new balance by itself.
    prefs().SetFloat("Cash", 62.3f);
    Frames(1);
    EXPECT_EQ(coins->text, "62.30");
}

TEST_F(GameFlowTest, RewardedVideosAddExactlyTenWhenCompletedAndNothingOtherwise) {
    auto* menu = MakeMenu();
    auto* store = MakeStore();
    Frames(1);
    // The expected balances build on each other, since menu and store share one "Cash" value: 50
    // at the start, 60 after the first completed video, still 60 after the broken-off one, then 70
    // and 70. The order of the cases therefore matters.
    struct Case {
        std::function<void()> watch;
        bool completed;
        float expected;
    } cases[] = {
        {[&] { menu->WatchVideo(); }, true, 60},
        {[&] { menu->WatchVideo(); }, false, 60},
        {[&] { store->WatchVideo(); }, true, 70},
        {[&] { store->WatchVideo(); }, false, 70},
    };
    for (auto& c : cases) {
        c.watch();
        // Finish answers the video that watch() has just requested; the assert stops the test if
        // there was none to answer.
        ASSERT_TRUE(ads.Finish(c.completed));
        Frames(1); // answers arrive through the main-thread queue
        EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), c.expected);
        EXPECT_FALSE(prefs().dirty());
    }
    EXPECT_EQ(coins->text, "70.00");
    // Rewarded videos are counted apart from interstitials, so four of them leave this count at 0.
    EXPECT_EQ(ads.interstitialCount(), 0);
}

TEST_F(GameFlowTest, AnAnswerForADestroyedMenuIsDropped) {
    auto* menu = MakeMenu();
    Frames(1);
    menu->WatchVideo();
    engine::Destroy(&menu->gameObject());
    // The menu must really be gone before the provider answers, otherwise the answer would still
    // find it and pay out.
    Frames(1);
    ads.Finish(true);
    // The answer travels through the main-thread queue, so only after this frame does an unchanged
    // 50, rather than 60, prove that it was dropped.
    Frames(1);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash"), 50);
}

TEST_F(GameFlowTest, PlayShowsAnAdvertAndFillsTheBarToEightyPercentInEightSeconds) {
    auto* menu = MakeMenu();
    Frames(1);
    menu->Play();
    EXPECT_EQ(ads.interstitialCount(), 1);
    EXPECT_TRUE(panel->activeSelf());
    int highest = 0;
    double seconds = 0;
    // "Test" is the scene the test starts in. The limit of 20 s turns a load that never ends into
    // a failed check instead of an endless loop.
    while (scene() == "Test" && seconds < 20) {
        // The text is read before the frame and only while the old scene is active, as percent
        // belongs to that scene. An empty text counts as 0 because std::stoi throws on it.
        highest = std::max(highest, std::stoi(percent->text.empty() ? "0" : percent->text));
        Frames(1);
        seconds += 1.0 / 60;
    }
    EXPECT_EQ(scene(), "GamePlay");
    // Time is counted in frames of 1/60 s: 8 s are 480 frames, and the tolerance allows three
    // either way.
    EXPECT_NEAR(seconds, 8.0, 0.05);
    // Ten points a second for 8 s end at 80; the scene switches there, and the bar never reaches
    // 100.
    EXPECT_EQ(highest, 80);
}

TEST_F(GameFlowTest, PrivacyOpensTheConfiguredAddressOthersAnEmptyOne) {
    WriteAsset("data/store.json", R"({"privacyPolicyUrl": "https://example.com/p"})");
    std::vector<std::string> opened;
    engine::Application::SetURLHandler([&](const std::string& url) { opened.push_back(url); });
    auto* menu = MakeMenu();
    menu->Privacy();
    menu->MoreGames();
    menu->RateUs();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/p"})); // empty opens nothing
    WriteAsset("data/store.json", "{");
    engine::LogCapture log;
    // The same menu meets the broken file here, so the address has to be read from the file on
    // each call and not kept from the first one.
    menu->Privacy();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "store.json"));
}

TEST_F(GameFlowTest, PauseRunsAtATenthResumeHomeAndRestartBringFullSpeed) {
    auto* store = MakeStore();
    Frames(1);
    store->PauseGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_EQ(ads.interstitialCount(), 1);
    store->ResumeGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_EQ(ads.interstitialCount(), 1); // resume shows none

    store->PauseGame();
    store->GoToHome();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(pausePanel->activeSelf());
    // One advert from each of the two pauses and one from going home.
    EXPECT_EQ(ads.interstitialCount(), 3);
    // The scene switch is only asked for by GoToHome; it has taken place after the next frame.
    Frames(1);
    EXPECT_EQ(scene(), "Main");
}

TEST_F(GameFlowTest, RestartReloadsTheActiveSceneByIndex) {
    // The starting scene "Test" is not in the build list and so has no index to reload by. The
    // load also comes before the objects are made, because it would take them away.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("GamePlay"));
    auto* store = MakeStore();
    GameObject* marker = GameObject::Create("Marker");
    // The scene name is the same before and after, so only the loss of this object shows a reload.
    // The Ref reads empty once its object is gone, where a plain pointer would dangle.
    engine::Ref<GameObject> markerRef = marker;
    store->PauseGame();
    store->RestartGame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(ads.interstitialCount(), 2);
    Frames(1);
    EXPECT_EQ(scene(), "GamePlay");
    EXPECT_FALSE(markerRef); // a fresh copy of the scene
}

TEST_F(GameFlowTest, TheIntroLoadsTheMenuAfterItsDurationOrAtOnceOnSkip) {
    // Each pass loads "Timeline" again, as the pass before it ended in "Main".
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Timeline"));
        auto* timeline = GameObject::Create("Intro")->AddComponent<engine::Timeline>();
        timeline->duration = 3;
        auto* button = GameObject::Create("Skip")->AddComponent<engine::Button>();
        auto* loader = GameObject::Create("Loader")->AddComponent<store::TimelineSceneLoader>();
        loader->timeline = timeline;
        loader->skipButton = button;
        Frames(2);
        if (skip) {
            button->Press();
            // Checked before any frame runs: the press itself stops the timeline.
            EXPECT_FALSE(timeline->isPlaying());
            Frames(1);
            EXPECT_EQ(scene(), "Main");
            continue;
        }
        // With the two frames above this comes to about 2.93 s, just short of the duration of 3;
        // the next 0.2 s take it to about 3.13 s.
        Seconds(2.9);
        EXPECT_EQ(scene(), "Timeline");
        Seconds(0.2);
        EXPECT_EQ(scene(), "Main");
    }
}

TEST_F(GameFlowTest, WithoutATimelineOnlySkipLeaves) {
    auto* button = GameObject::Create("Skip")->AddComponent<engine::Button>();
    auto* loader = GameObject::Create("Loader")->AddComponent<store::TimelineSceneLoader>();
    loader->skipButton = button;
    // Differs from "Main", where the intro test ends without naming a scene, so the target is seen
    // to come from this field.
    loader->sceneName = "GamePlay";
    // Longer than the 3 s intro of the test above, so a loader that left by some built-in time
    // near that would be noticed.
    Seconds(5);
    EXPECT_EQ(scene(), "Test");
    button->Press();
    Frames(1);
    EXPECT_EQ(scene(), "GamePlay");
}

} // namespace

namespace {

TEST_F(GameFlowTest, QuittingFromTheMenuShowsAnAdvertThenAsksToQuit) {
    MakeMenu();
    Frames(1);
    engine::World::Get().RunQuit();
    EXPECT_EQ(ads.interstitialCount(), 1);
    // No frame has run since RunQuit, so both the advert and the quit request must be made before
    // it returns.
    EXPECT_TRUE(engine::Application::quitRequested());
}

} // namespace
