// Ads providers: the offline placeholder's real-time completion, the fake's answers on command,
// answers arriving on the main thread in a frame, and answers dropped when their owner is gone.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/services/Ads.h"
#include "platform/services/FakeAdsProvider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Checks when and with what value reward callbacks are called, for the offline provider and for
// FakeAdsProvider. An answer is queued first and delivered in a frame, so each test asks for a
// video, settles it by time, Skip or Finish, and runs frames before it looks at the result. The
// offline provider is shared state and is therefore reset around every test, as is the time scale,
// which one test slows down.
class AdsTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Ads::Offline().Reset();
    }
    void TearDown() override {
        Ads::SetProvider(nullptr);
        Ads::Offline().Reset();
        Time::SetTimeScale(1);
        Frames(1); // drain answers still queued, while the test's variables live
        EngineFixture::TearDown();
    }
    std::vector<bool> answers;
    // The callback writes into the fixture's own list, so several requests in one test leave their
    // answers there in order of delivery.
    RewardCallback Record() {
        return [this](bool completed) { answers.push_back(completed); };
    }
};

TEST_F(AdsTest, OfflineInterstitialOnlyLogs) {
    LogCapture log;
    Ads::ShowInterstitial();
    EXPECT_TRUE(log.Contains(LogType::Log, "Ads: interstitial"));
    EXPECT_FALSE(Ads::isShowingRewarded());
}

TEST_F(AdsTest, OfflineRewardedVideoShowsAPlaceholderForTwoRealSecondsThenCompletes) {
    Time::SetTimeScale(0.1f); // the pause menu's slow motion must not stretch the placeholder
    Ads::ShowRewardedVideo(Record());
    EXPECT_TRUE(Ads::isShowingRewarded());
    EXPECT_TRUE(answers.empty()) << "never answered inside the call";
    Seconds(1.9);
    EXPECT_TRUE(Ads::isShowingRewarded());
    // 2 - 1.9 = 0.1 s of real time left. A timer on scaled time would have counted only 0.19 s and
    // still show about 1.8.
    EXPECT_NEAR(Ads::Offline().rewardedTimeLeft(), 0.1f, 0.02f);
    EXPECT_TRUE(answers.empty());
    Seconds(0.2);
    EXPECT_FALSE(Ads::isShowingRewarded());
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    Seconds(3);
    EXPECT_EQ(answers.size(), 1u) << "answered once";
}

TEST_F(AdsTest, OfflineSecondRequestAndSkipAnswerFalse) {
    Ads::ShowRewardedVideo(Record());
    Ads::ShowRewardedVideo(Record()); // while the first is showing
    Frames(1);
    // This is the second request, refused because a video was already showing; the first one is
    // still open and has no answer yet.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    // Ends the first video early, which counts as not completed and so answers false as well.
    Ads::Offline().Skip();
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(Ads::isShowingRewarded());
}

TEST_F(AdsTest, FakeCountsRequestsAndAnswersOnCommand) {
    FakeAdsProvider fake;
    Ads::SetProvider(&fake);
    Ads::ShowInterstitial();
    Ads::ShowInterstitial();
    Ads::ShowRewardedVideo(Record());
    Ads::ShowRewardedVideo(Record());
    EXPECT_EQ(fake.interstitialCount(), 2);
    // The fake accepts a second video while the first is waiting, unlike the offline provider,
    // which refuses it.
    EXPECT_EQ(fake.rewardedCount(), 2);
    EXPECT_TRUE(Ads::isShowingRewarded());

    // Finish settles the request that has waited longest and returns whether there was one to
    // settle.
    EXPECT_TRUE(fake.Finish(false)); // the first one failed
    EXPECT_TRUE(answers.empty()) << "answers wait for the frame";
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_TRUE(fake.Finish(true));
    Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(fake.Finish(true)) << "nothing left waiting";

    // Requests now complete with true without a call to Finish, but the answer still waits for the
    // frame.
    fake.autoAnswer = true;
    Ads::ShowRewardedVideo(Record());
    Frames(1);
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(fake.waitingCount(), 0);
}

TEST_F(AdsTest, AnswersForADestroyedOwnerAreDropped) {
    FakeAdsProvider fake;
    Ads::SetProvider(&fake);
    GameObject* menu = GameObject::Create("Menu");
    GameObject* shop = GameObject::Create("Shop");
    int menuAnswers = 0, shopAnswers = 0, ownerless = 0;
    Ads::ShowRewardedVideo([&](bool) { ++menuAnswers; }, menu);
    // The owner may be a component as well as an object; here it is the shop's transform, which
    // goes when the shop does.
    Ads::ShowRewardedVideo([&](bool) { ++shopAnswers; }, &shop->transform());
    Ads::ShowRewardedVideo([&](bool) { ++ownerless; });

    Destroy(menu); // gone before the video ends
    // Lets the destruction take effect before the video is answered.
    Frames(1);
    // Requests are settled in the order they were made: this one is the menu's, the next the
    // shop's, and the last has no owner.
    fake.Finish(true);
    fake.Finish(true);
    DestroyImmediate(shop); // gone after the answer was queued, before it arrives
    fake.Finish(true);
    Frames(1);
    EXPECT_EQ(menuAnswers, 0);
    EXPECT_EQ(shopAnswers, 0);
    EXPECT_EQ(ownerless, 1);
}

TEST_F(AdsTest, AnswersFromAnotherThreadArriveOnTheMainThread) {
    FakeAdsProvider fake;
    Ads::SetProvider(&fake);
    std::thread::id answeredOn;
    Ads::ShowRewardedVideo([&](bool) { answeredOn = std::this_thread::get_id(); });
    std::thread sdk([&] { fake.Finish(true); }); // as an SDK callback would
    // Joining first makes the check below certain: Finish has returned, so a callback run on that
    // thread would already have left its id.
    sdk.join();
    // A default-constructed id stands for no thread, so equality means that the callback has not
    // run yet.
    EXPECT_EQ(answeredOn, std::thread::id());
    Frames(1);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

} // namespace
