// The placeholder overlay follows the offline provider's rewarded video from start to end.
#include <gtest/gtest.h>

#include "platform/services/Ads.h"
#include "store/flow/RewardedVideoOverlay.h"
#include "tests/store/flow/FlowFixture.h"

namespace {

class RewardedVideoOverlayTest : public corner::test::FlowFixture {
protected:
    // The offline provider is shared beyond a single test, so it is reset here to keep a video or
    // setting from reaching the next one.
    void TearDown() override {
        engine::Ads::Offline().Reset();
        FlowFixture::TearDown();
    }
};

TEST_F(RewardedVideoOverlayTest, ShowsWhileThePlaceholderRunsThenTheRewardArrives) {
    // With no provider set, the ads service falls back to the offline one, whose placeholder the
    // overlay displays.
    engine::Ads::SetProvider(nullptr);
    auto* overlay = engine::GameObject::Create("VideoOverlay");
    overlay->SetActive(false);
    auto* text = corner::test::MakeText("Countdown");
    auto* c = engine::GameObject::Create("Overlay")->AddComponent<store::RewardedVideoOverlay>();
    c->overlay = overlay;
    c->countdownText = text;
    Frames(1);
    EXPECT_FALSE(overlay->activeSelf());
    // Two flags, because completed alone could not tell an unanswered request from a refused
    // reward.
    bool answered = false, completed = false;
    engine::Ads::ShowRewardedVideo([&](bool done) { answered = true, completed = done; }, c);
    Frames(1);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(text->text, "Video playing... 2");
    // Slightly longer than the placeholder, so the video has ended and the callback has run.
    Seconds(engine::Ads::Offline().placeholderSeconds + 0.1);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(overlay->activeSelf());

    // Closed by the player: the video pays nothing.
    engine::Ads::ShowRewardedVideo([&](bool done) { completed = done; }, c);
    Frames(1);
    c->Skip();
    Frames(2);
    // Still true from the first video, so false here proves that skipping did call back, with no
    // reward.
    EXPECT_FALSE(completed);
    EXPECT_FALSE(overlay->activeSelf());
}

} // namespace
