// The device backend's mixing, driven by hand on a buffer: sources in a live scene, one frame of
// the audio step, then the backend's Mix(). Also the fallback when there is no device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/EngineSystems.h"
#include "platform/adapters/sdl2/SdlAudioBackend.h"
#include "platform/object/Transform.h"
#include "tests/platform/audio/AudioFixture.h"

using namespace engine;

namespace {

class AudioMixerTest : public corner::test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        auto device = std::make_unique<SdlAudioBackend>(kRate);
        device_ = device.get();
        AudioSystem::Get().SetBackend(std::move(device));
        listener_ = GameObject::Create("Listener")->AddComponent<AudioListener>();
    }

    // Runs one frame (the snapshot) and mixes `frames` stereo frames.
    std::vector<float> Render(int frames = 256) {
        Frames(1);
        std::vector<float> out(2 * std::size_t(frames), 99.0f);
        device_->Mix(out.data(), frames);
        return out;
    }
    static float Peak(const std::vector<float>& out, int channel) {
        float peak = 0;
        for (std::size_t i = channel; i < out.size(); i += 2)
            peak = std::max(peak, std::fabs(out[i]));
        return peak;
    }

    static constexpr int kRate = 44100;
    SdlAudioBackend* device_ = nullptr;
    AudioListener* listener_ = nullptr;
};

TEST_F(AudioMixerTest, FlatClipAtHalfVolumeGivesHalfAmplitudeOnBothSides) {
    AudioSource* s = MakeSource(MakeClip(1.0, 0.8f, kRate));
    s->volume = 0.5f;
    s->Play();
    auto out = Render();
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.4f, 1e-6f) << i;

    AudioListener::SetVolume(0.5f); // the global volume scales everything
    out = Render(2048);
    EXPECT_NEAR(out[out.size() - 1], 0.2f, 1e-6f);
}

TEST_F(AudioMixerTest, PositionalSourcePansTowardTheListenersRight) {
    // The listener turned to face +X: its right is -Z.
    listener_->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    listener_->transform().SetPosition(Vector3(10, 0, 0));
    const Vector3 right = listener_->transform().right();
    AudioSource* s = MakeSource(MakeClip(1.0, 0.5f, kRate));
    s->spatialBlend = 1.0f;
    s->minDistance = 5.0f;
    s->transform().SetPosition(listener_->transform().position() + right * 2.0f);
    s->Play();
    auto out = Render();
    EXPECT_NEAR(Peak(out, 1), 0.5f, 1e-5f); // inside minDistance: full volume on the right
    EXPECT_NEAR(Peak(out, 0), 0.0f, 1e-5f);

    s->transform().SetPosition(listener_->transform().position() - right * 2.0f);
    out = Render(2048); // the gain change is ramped over one buffer, then settles
    out = Render();
    EXPECT_NEAR(Peak(out, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(Peak(out, 1), 0.0f, 1e-5f);
}

TEST_F(AudioMixerTest, DistanceFallsOffToSilenceAtMaxDistance) {
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
    };
    const Case cases[] = {
        {AudioRolloffMode::Linear, 1.0f, 1.0f},
        {AudioRolloffMode::Linear, 5.5f, 0.5f},
        {AudioRolloffMode::Linear, 10.0f, 0.0f},
        {AudioRolloffMode::Linear, 50.0f, 0.0f},
        {AudioRolloffMode::Logarithmic, 2.0f, 4.0f / 9.0f},
        {AudioRolloffMode::Logarithmic, 10.0f, 0.0f},
        {AudioRolloffMode::Logarithmic, 11.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        AudioSource* s = MakeSource(MakeClip(1.0, 1.0f, kRate));
        s->spatialBlend = 1.0f;
        s->minDistance = 1.0f;
        s->maxDistance = 10.0f;
        s->rolloffMode = c.mode;
        s->transform().SetPosition(Vector3(0, 0, c.distance)); // straight ahead: centred
        s->Play();
        auto out = Render();
        EXPECT_NEAR(Peak(out, 0), c.gain, 1e-5f);
        EXPECT_NEAR(Peak(out, 1), c.gain, 1e-5f);
        Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(AudioMixerTest, PitchResamplesAndLoopsWrapAround) {
    // A one-second saw: sample i holds (i % 100) / 1000. Pitch 2 reads every second sample and
    // reaches the end after half a second, where the loop starts it over.
    std::vector<float> saw(kRate);
    for (int i = 0; i < kRate; ++i)
        saw[i] = (i % 100) / 1000.0f;
    AudioSource* s = MakeSource(MakeClip(saw, kRate, 1));
    s->pitch = 2.0f;
    s->loop = true;
    s->Play();
    auto out = Render(kRate / 2 + 80);
    for (int i = 0; i < 80; ++i)
        ASSERT_NEAR(out[2 * i], ((2 * i) % 100) / 1000.0f, 1e-6f) << i;
    for (int i = kRate / 2; i < kRate / 2 + 80; ++i)
        ASSERT_NEAR(out[2 * i], ((2 * i - kRate) % 100) / 1000.0f, 1e-6f) << i;

    // Half pitch interpolates between neighbours; without loop the end is silence.
    s->pitch = 0.5f;
    s->loop = false;
    s->Play();
    out = Render(2 * kRate + 100);
    EXPECT_NEAR(out[2 * 3], 0.0015f, 1e-6f);
    EXPECT_EQ(out[2 * (2 * kRate + 50)], 0.0f);
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirSidesAndSourcesAddUp) {
    AudioSource* a = MakeSource(MakeClip(std::vector<float>(kRate, 0.25f), kRate, 1));
    std::vector<float> lr;
    for (int i = 0; i < kRate; ++i)
        lr.insert(lr.end(), {0.5f, -0.5f});
    AudioSource* b = MakeSource(MakeClip(lr, kRate, 2));
    a->Play();
    b->Play();
    auto out = Render(100);
    EXPECT_NEAR(out[20], 0.75f, 1e-6f);
    EXPECT_NEAR(out[21], -0.25f, 1e-6f);
    b->mute = true;
    Render(2048);
    out = Render(100);
    EXPECT_NEAR(out[20], 0.25f, 1e-6f);
}

TEST_F(AudioMixerTest, PausedAndStoppedSourcesAreSilent) {
    AudioSource* s = MakeSource(MakeClip(1.0, 0.5f, kRate));
    s->loop = true;
    s->Play();
    EXPECT_NEAR(Render()[10], 0.5f, 1e-6f);
    s->Pause();
    EXPECT_EQ(Peak(Render(), 0), 0.0f);
    s->UnPause();
    EXPECT_NEAR(Render()[10], 0.5f, 1e-6f);
    s->Stop();
    EXPECT_EQ(Peak(Render(), 0), 0.0f);
}

TEST(AudioDeviceTest, DummyDriverFallsBackToTheSilentBackend) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    EXPECT_FALSE(corner::UseAudioDevice());
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(AudioSystem::Get().backendName(), "null");
    EXPECT_TRUE(log.Contains("Audio: no device ("));
    EXPECT_TRUE(log.Contains("); using the silent backend"));
}

class AudioDeviceThreadTest : public corner::test::AudioFixture {};

TEST_F(AudioDeviceThreadTest, DeviceThreadMixesWhileTheGameRuns) {
    // The dummy driver has no sound, but SDL still runs its device thread and calls our mixer, so
    // the hand-over between the game thread and the device thread runs for real here.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto device = SdlAudioBackend::Open(why, true);
    ::unsetenv("SDL_AUDIODRIVER");
    if (!device) GTEST_SKIP() << "SDL's dummy audio driver is not available: " << why;
    SdlAudioBackend* raw = device.get();
    EXPECT_TRUE(raw->hasDevice());
    AudioSystem::Get().SetBackend(std::move(device));
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(MakeClip(0.5, 0.3f));
    s->loop = true;
    s->Play();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (raw->renderedFrames() < 44100 / 4 && std::chrono::steady_clock::now() < until) {
        Frames(1);
        s->volume = s->volume > 0.5f ? 0.2f : 0.9f; // new snapshots keep coming
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(raw->renderedFrames(), 44100 / 4);
    EXPECT_TRUE(s->isPlaying());
    AudioSystem::Get().UseNullBackend(); // closes the device while the thread runs
    EXPECT_STREQ(AudioSystem::Get().backendName(), "null");
}

} // namespace
