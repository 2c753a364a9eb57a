// Player health: pain overlay after hits, low health, regeneration, healing at the cap, the
// read-out, death (and nothing after it), and the heart beat following the read-out.
#include <gtest/gtest.h>

#include "kit/player/CameraBloodEffect.h"
#include "kit/player/Heal.h"
#include "kit/player/HealthManager.h"
#include "kit/player/HeartBeat.h"
#include "platform/animation/Animation.h"
#include "platform/object/Scheduler.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using Corvane::HealthManager;
using engine::GameObject;

class HealthManagerTest : public corner::test::EngineFixture {
protected:
    // Builds the camera rig before the player wakes, and keeps the player inactive until the pain
    // settings and read-out are assigned, so the health component starts with them in place. The
    // closing frame lets start-up finish before a test touches health.
    void SetUp() override {
        EngineFixture::SetUp();
        player = GameObject::Create("Player");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetParent(&player->transform(), false);
        cam->AddComponent<engine::Camera>();
        blood = cam->AddComponent<Corvane::CameraBloodEffect>();
        blood->bloodShader = "Hidden/CameraBlood";
        player->SetActive(false);
        health = player->AddComponent<HealthManager>();
        health->painStopTime = 0.1f; // the overlay fades over 1 s
        health->maxPainAmount = 0.8f;
        health->HealthText = GameObject::Create("Health")->AddComponent<engine::Text>();
        player->SetActive(true);
        Frames(1);
    }
    GameObject* player = nullptr;
    HealthManager* health = nullptr;
    Corvane::CameraBloodEffect* blood = nullptr;
};

TEST_F(HealthManagerTest, AHitAddsPainThatFadesAfterTwoSecondsAndTheOverlayShowsIt) {
    // Health starts at 100, so the hit leaves 70. That is well above the low mark, so it adds a
    // single step of 0.1 pain and not the full amount.
    health->ApplyDamage(30);
    EXPECT_FLOAT_EQ(health->Health, 70);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.1f);
    Frames(1);
    EXPECT_FLOAT_EQ(blood->GetComponent<engine::ScreenOverlay>()->amount, 0.1f);
    // With the frame above this is just under 2 s after the hit, so the overlay has not begun to
    // fade.
    Seconds(1.9);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.1f);
    // About 2.5 s after the hit: partway through the fade, hence a range and not an exact value.
    // The next second takes it past the end.
    Seconds(0.6);
    EXPECT_GT(blood->bloodAmount, 0.0f);
    EXPECT_LT(blood->bloodAmount, 0.1f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.0f);
}

TEST_F(HealthManagerTest, LowHealthShowsFullPainAndHealingOutOfItFadesIt) {
    // Health is set directly so that one hit of 10 lands at 10, under the low mark of 15; the
    // overlay then jumps to maxPainAmount.
    health->Health = 20;
    health->ApplyDamage(10);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.8f);
    EXPECT_TRUE(health->lowHealthMode);
    Seconds(5);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.8f); // no fade in low health
    // 10 + 30 = 40 is above the low mark, which ends low health mode and lets the fade start.
    health->ApplyHeal(30);
    Frames(1);
    EXPECT_FALSE(health->lowHealthMode);
    Seconds(3.5);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.0f);
}

TEST_F(HealthManagerTest, RegenerationGoesOnPastTheLowMarkAndEveryHitRestartsItsWait) {
    health->regeneration = true;
    health->timeWaitAfterDamage = 1;
    health->regenerationSpeed = 20;
    health->Health = 20;
    health->ApplyDamage(10); // to 10: low health
    Seconds(0.8);
    health->ApplyDamage(1); // the wait starts again
    // Now 1.6 s after the first hit but only 0.8 s after the second. Had the first wait of 1 s
    // kept running, health would already be above 9.
    Seconds(0.8);
    EXPECT_FLOAT_EQ(health->Health, 9);
    Seconds(1.5); // past the low mark of 15 without stopping
    EXPECT_FALSE(health->lowHealthMode);
    // Long enough to reach 100. The last regeneration step may overshoot a little, so the check
    // allows anything below 101.
    Seconds(6);
    EXPECT_GT(health->Health, 100);
    EXPECT_LT(health->Health, 101);
}

TEST_F(HealthManagerTest, ALethalHitDiesOnceAndHealthStaysAtZero) {
    health->regeneration = true;
    health->timeWaitAfterDamage = 0;
    health->regenerationSpeed = 50;
    // 0.95 - 0.1 leaves 0.85, which is still positive: less than one whole point counts as dead,
    // and health is then set to 0.
    health->Health = 0.95f;
    health->ApplyDamage(0.1f);
    Frames(1);
    EXPECT_TRUE(health->isDead);
    EXPECT_FLOAT_EQ(health->Health, 0);
    // With no wait and a speed of 50, regeneration still alive after death would show up long
    // before this ends.
    Seconds(30);
    EXPECT_FLOAT_EQ(health->Health, 0);
    health->ApplyDamage(10);
    health->ApplyHeal(50);
    EXPECT_FLOAT_EQ(health->Health, 0);
}

// A hit that takes health below zero starts no regeneration at all, and the read-out shows 0
// rather than the hit's negative number.
TEST_F(HealthManagerTest, AHitBelowZeroStartsNoRegenerationAndTheReadOutShowsZero) {
    health->regeneration = true;
    health->timeWaitAfterDamage = 5;
    health->Health = 10;
    // Taken before the hit, because a regeneration started by ApplyDamage would raise the count at
    // once. The hit takes health from 10 to -40.
    const size_t before = engine::Scheduler::Get().sequenceCount();
    health->ApplyDamage(50);
    EXPECT_EQ(engine::Scheduler::Get().sequenceCount(), before);
    Frames(1);
    EXPECT_TRUE(health->isDead);
    EXPECT_EQ(health->HealthText->text, "0");
}

TEST_F(HealthManagerTest, HealingAtTheCapIsRefusedAndAboveTheCapIsCutBack) {
    health->Health = 190;
    // 190 is below the cap of 200, so the heal is accepted in full; the next frame's update cuts
    // 240 back to 200 and sets isMaximum.
    health->ApplyHeal(50);
    EXPECT_FLOAT_EQ(health->Health, 240); // for this frame
    Frames(1);
    EXPECT_FLOAT_EQ(health->Health, 200);
    EXPECT_TRUE(health->isMaximum);

    GameObject* kit = GameObject::Create("Medkit");
    // The reference turns false once the kit is destroyed, which a plain pointer could not show.
    engine::Ref<GameObject> kitRef = kit;
    kit->AddComponent<Corvane::Heal>()->HealAmout = 25;
    Frames(1);
    kit->GetComponent<Corvane::Heal>()->UseObject();
    Frames(1);
    EXPECT_TRUE(kitRef); // not used up at the cap
    EXPECT_FLOAT_EQ(health->Health, 200);
    health->Health = 100;
    // Lets the health component notice it has left the cap before the kit is tried again; the heal
    // then gives 100 + 25 = 125 and uses the kit up.
    Frames(1);
    kit->GetComponent<Corvane::Heal>()->UseObject();
    Frames(1);
    EXPECT_FALSE(kitRef);
    EXPECT_FLOAT_EQ(health->Health, 125);
}

TEST_F(HealthManagerTest, TheReadOutRoundsHalvesToEven) {
    // 12.5 and 13.5 are both halves, yet one goes down and the other up, which tells this rounding
    // from always rounding halves up.
    EXPECT_EQ(HealthManager::ReadoutValue(12.5f), 12);
    EXPECT_EQ(HealthManager::ReadoutValue(13.5f), 14);
    EXPECT_EQ(HealthManager::ReadoutValue(99.4f), 99);
    health->Health = 42.5f;
    Frames(1);
    EXPECT_EQ(health->HealthText->text, "42");
}

TEST_F(HealthManagerTest, TheHeartBeatsFasterBelowItsMarksAndKeepsItsSpeedOnANonNumber) {
    GameObject* heart = GameObject::Create("Heart");
    // Inactive until the clip, the read-out and the speed marks are set, so the heart does not
    // start without them.
    heart->SetActive(false);
    auto* anim = heart->AddComponent<engine::Animation>();
    engine::AnimationClipData data;
    data.name = "Beat";
    data.length = 1;
    data.wrapMode = engine::WrapMode::Loop;
    std::string error;
    std::unique_ptr<engine::AnimationClip> clip = engine::AnimationClip::Compile(data, error);
    ASSERT_TRUE(clip) << error;
    anim->AddClip(clip.get(), "Beat");
    auto* beat = heart->AddComponent<Corvane::HeartBeat>();
    beat->m_animation = heart;
    beat->healthText = health->HealthText;
    beat->heartAnimation = "Beat";
    beat->heartBeatSpeeds = {{50, 1.5f}, {25, 2}, {10, 3}};
    // A mark applies only strictly below it, and the lowest one passed wins: 20 is under 50 and
    // 25, giving 2; exactly 50 is under none, giving the normal speed of 1; 5 is under all three,
    // giving 3.
    EXPECT_FLOAT_EQ(beat->SpeedFor(20), 2);
    EXPECT_FLOAT_EQ(beat->SpeedFor(60), 1);
    EXPECT_FLOAT_EQ(beat->SpeedFor(50), 1);
    EXPECT_FLOAT_EQ(beat->SpeedFor(5), 3);

    heart->SetActive(true);
    health->Health = 20;
    // The heart reads the text, not the health itself, so the value needs time to go from health
    // to read-out to beat speed.
    Frames(2);
    EXPECT_TRUE(anim->IsPlaying("Beat"));
    EXPECT_FLOAT_EQ(beat->currentSpeed(), 2);
    auto* odd = GameObject::Create("Odd")->AddComponent<engine::Text>();
    odd->text = "--";
    beat->healthText = odd;
    Frames(2);
    EXPECT_FLOAT_EQ(beat->currentSpeed(), 2); // not a number: the last speed stays
}

} // namespace
