// The store's sound player and the circling source, on the silent audio backend.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "store/flow/Audio3DMover.h"
#include "store/flow/AudioManager.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class AudioHelpersTest : public corner::test::AudioFixture {};

TEST_F(AudioHelpersTest, PlaySoundPutsTheClipOnTheSourceAndPlaysIt) {
    auto* source = MakeSource(nullptr);
    // Turned off so that isPlaying() at the end can only come from PlaySound, not from the source
    // starting by itself.
    source->playOnAwake = false;
    auto* manager = GameObject::Create("Audio")->AddComponent<store::AudioManager>();
    manager->audioSource = source;
    manager->soundClip = MakeClip(0.5);
    // No frame has run yet, so Instance has to be set while the component is being added.
    EXPECT_EQ(store::AudioManager::Instance.get(), manager);
    store::AudioManager::Instance->PlaySound();
    EXPECT_EQ(source->clip.get(), manager->soundClip.get());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioHelpersTest, PlaySoundWithoutAClipOrSourceWarnsAndPlaysNothing) {
    auto* source = MakeSource(nullptr);
    auto* manager = GameObject::Create("Audio")->AddComponent<store::AudioManager>();
    // Source without a clip first, then a clip without a source: either one missing must give the
    // same warning.
    manager->audioSource = source;
    engine::LogCapture log;
    manager->PlaySound();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "AudioSource or AudioClip is not assigned."));
    EXPECT_FALSE(source->isPlaying());
    manager->audioSource = nullptr;
    manager->soundClip = MakeClip(0.5);
    // Without this the warning of the first call would satisfy the second check as well.
    log.Clear();
    manager->PlaySound();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "AudioSource or AudioClip is not assigned."));
}

TEST_F(AudioHelpersTest, TheInstanceReadsEmptyOnceDestroyed) {
    auto* go = GameObject::Create("Audio");
    go->AddComponent<store::AudioManager>();
    ASSERT_TRUE(store::AudioManager::Instance);
    engine::Destroy(go);
    Frames(1);
    EXPECT_FALSE(store::AudioManager::Instance);
    engine::LogCapture log;
    // A static call, so it still works with no manager left; it has to test the empty Instance and
    // warn.
    store::AudioManager::PlayOnInstance();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no instance"));
}

TEST_F(AudioHelpersTest, Audio3DMoverCirclesTheListenerInRadiansAndWrapsOnlyAt360) {
    auto* listener = GameObject::Create("Listener");
    auto* source = MakeSource(MakeClip(1.0));
    auto* mover = GameObject::Create("Mover")->AddComponent<store::Audio3DMover>();
    mover->audioSource = source;
    mover->listener = &listener->transform();
    Frames(1);
    Vector3 p = source->transform().position();
    // The first frame places the source at angle 0, (cos 0 * 5, 0, sin 0 * 5) = (5, 0, 0), and
    // only then advances the angle by 1/60. Advancing first would give z of about 0.083.
    EXPECT_NEAR(p.x, 5.0f, 1e-5);
    EXPECT_NEAR(p.y, 0.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    EXPECT_NEAR(mover->angle, 1.0f / 60, 1e-6);

    // Past 2π it keeps counting, a full circle per 2π, and only 360 sends it back to 0.
    listener->transform().SetPosition({1, 2, 3});
    mover->angle = 7.0f;
    // Speed 0 holds the angle at 7 rad, already past 2π (about 6.28), so the expected point can be
    // worked out: x = 1 + 5 cos 7, about 4.77, and z = 3 + 5 sin 7, about 6.28.
    mover->speed = 0;
    Frames(1);
    p = source->transform().position();
    EXPECT_NEAR(p.x, 1 + std::cos(7.0f) * 5, 1e-4);
    EXPECT_NEAR(p.y, 2.0f, 1e-5);
    EXPECT_NEAR(p.z, 3 + std::sin(7.0f) * 5, 1e-4);
    mover->speed = 60;
    // One frame at speed 60 adds 1, giving 360.5; the angle then restarts at exactly 0 and the
    // excess 0.5 is dropped.
    mover->angle = 359.5f;
    Frames(1);
    EXPECT_EQ(mover->angle, 0.0f);
}

} // namespace
