// Audio sources on real objects in a live scene: how long they play (pitch, loop, delay, pause,
// real time), what stops them (deactivation, disabling, destruction, another clip), one-shots,
// temporary sources, scene files, and that the device backend keeps the same time.
#include <gtest/gtest.h>

#include "platform/adapters/sdl2/SdlAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "tests/platform/audio/AudioFixture.h"

using namespace engine;

namespace {

// Calls Play from inside Update, so a source can start in the middle of a frame. The tests' own
// calls to Play all come between frames, where this timing can't be seen.
class AudioTestStarter : public Behaviour {
    CORNER_COMPONENT(AudioTestStarter, Behaviour)
public:
    Ref<AudioSource> source;
    // Compared for equality with the frame count, so Play is called in that one frame only and the
    // clip isn't restarted in later frames.
    int atFrame = 0;
    void Update() override {
        if (Time::frameCount() == atFrame && source) source->Play();
    }
};
CORNER_REGISTER(AudioTestStarter) {}

class AudioSourceTest : public corner::test::AudioFixture {
protected:
    // Frames (at 60 a second) until the source stops playing, or -1 after `limit` frames.
    int FramesUntilSilent(AudioSource& source, int limit = 1000) {
        // Steps first and looks afterwards, so the frame in which the source falls silent is
        // counted. A source that is already silent gives 1, not 0, and frames run before the call
        // are not included.
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (!source.isPlaying()) return i;
        }
        return -1;
    }
};

struct LengthCase {
    double seconds;
    float pitch;
    bool loop;
    int frames; // -1: never ends
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitchAndLoopsForever) {
    const LengthCase cases[] = {
        {1.0, 1.0f, false, 60}, {1.0, 2.0f, false, 30}, {1.0, 0.5f, false, 120},
        {0.5, 1.0f, false, 30}, {0.25, 1.0f, true, -1},
    };
    // Each row gets its own source, which is destroyed at the end of the row. The looping one
    // would otherwise play on into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.seconds << " s at pitch " << c.pitch << (c.loop ? " looping" : ""));
        AudioSource* s = MakeSource(MakeClip(c.seconds));
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        // The limit of 600 is far above the longest finite row (120), so -1 can only mean the
        // loop. By then the 0.25 s clip has gone round 40 times.
        EXPECT_EQ(FramesUntilSilent(*s, 600), c.frames);
        Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(AudioSourceTest, TimeFollowsRealTimeNotTheTimeScale) {
    AudioSource* s = MakeSource(MakeClip(2.0));
    s->Play();
    Time::SetTimeScale(0.0f); // a paused game still plays its sounds
    // Thirty frames are half a second of real time. With the time scale at 0, a source driven by
    // scaled time would still stand at 0 here. Sample 22050 is that half second at 44100 Hz.
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    EXPECT_EQ(s->timeSamples(), 22050);
    AudioListener::SetPause(true); // the listener's pause does stop them
    Frames(30);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    EXPECT_TRUE(s->isPlaying()); // held, not stopped
    // The listener is still paused here. The flag takes effect on a source that is already held,
    // which goes on from 0.5 s rather than jumping over the paused time.
    s->ignoreListenerPause = true;
    Frames(30);
    EXPECT_NEAR(s->time(), 1.0f, 1e-4f);
}

TEST_F(AudioSourceTest, WhatStopsASource) {
    struct Case {
        const char* what;
        void (*act)(AudioSource&);
    };
    // The lambdas capture nothing, so they convert to plain function pointers. The second one
    // needs the source to have a parent, which the loop below gives it in every case.
    const Case cases[] = {
        {"deactivating its object", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"deactivating its parent",
         [](AudioSource& s) { s.transform().parent()->gameObject().SetActive(false); }},
        {"disabling it", [](AudioSource& s) { s.SetEnabled(false); }},
        {"Stop", [](AudioSource& s) { s.Stop(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* parent = GameObject::Create("Room");
        AudioSource* s = MakeSource(MakeClip(1.0));
        s->transform().SetParent(&parent->transform());
        // The source loops and the one-shot lasts 60 frames, while only 5 are run. Nothing can end
        // by itself, so any silence afterwards comes from the action under test.
        s->loop = true;
        s->Play();
        s->PlayOneShot(MakeClip(1.0));
        Frames(5);
        c.act(*s);
        // The source must report silence at once, before another frame. The list of voices is a
        // snapshot taken by the frame's audio step, so it needs the next frame to show that both
        // the loop and the one-shot are gone.
        EXPECT_FALSE(s->isPlaying());
        Frames(1);
        EXPECT_TRUE(AudioSystem::Get().lastSnapshot().voices.empty());
        Destroy(parent);
        // The source is the parent's child and is still reached through s after Destroy(parent).
        // This counts on destruction not freeing the child before a later frame.
        Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(AudioSourceTest, DestroyingASourceTakesItsVoicesAway) {
    AudioSource* s = MakeSource(MakeClip(1.0));
    s->loop = true;
    s->Play();
    Frames(1);
    // Proves that the voice was there first. Without this, the empty list at the end would also
    // pass for a source that never played.
    EXPECT_EQ(AudioSystem::Get().lastSnapshot().voices.size(), 1u);
    Destroy(&s->gameObject());
    Frames(2);
    EXPECT_TRUE(AudioSystem::Get().lastSnapshot().voices.empty());
}

TEST_F(AudioSourceTest, ReactivatingPlaysAgainOnlyWithPlayOnAwake) {
    AudioSource* s = MakeSource(MakeClip(1.0));
    // Switching off and on again is what triggers the automatic start. No frame is run in this
    // test, so starting and stopping must happen inside SetActive itself.
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true); // playOnAwake and a clip: plays on enable
    EXPECT_TRUE(s->isPlaying());
    // The source is playing when it is switched off the second time. It must not pick up where it
    // was, because only playOnAwake starts it on enabling.
    s->playOnAwake = false;
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndPlayResumesIt) {
    AudioSource* s = MakeSource(MakeClip(1.0));
    s->Play();
    Frames(30);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // A full second passes, as long as the whole clip, and the position must not move. The 30
    // frames left after Play show that the pause cost nothing: 60 - 30 = 30.
    Frames(60);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->Play(); // resumes where it stopped
    EXPECT_EQ(FramesUntilSilent(*s), 30);
    s->Play(); // a stopped source starts over
    Frames(15);
    // After 15 frames a resumed clip would need only 45 more. The 60 counted below show that Play
    // on a playing source goes back to the start.
    s->Play(); // a playing one restarts
    EXPECT_EQ(s->time(), 0.0f);
    EXPECT_EQ(FramesUntilSilent(*s), 60);
}

TEST_F(AudioSourceTest, OneShotsCountAsPlayingAndOverlap) {
    // The source has no clip of its own. One-shots bring theirs along, so this is not the missing
    // clip that Play warns about.
    AudioSource* s = MakeSource(nullptr);
    s->PlayOneShot(MakeClip(0.5), 0.5f);
    Frames(15);
    s->PlayOneShot(MakeClip(0.5));
    Frames(1);
    EXPECT_EQ(AudioSystem::Get().lastSnapshot().voices.size(), 2u);
    // The second one-shot starts after frame 15 and lasts 30 frames, so it ends with frame 45.
    // Sixteen frames have been run, which leaves 29. The first one ends at frame 30 and must not
    // make the source count as silent.
    EXPECT_EQ(FramesUntilSilent(*s), 29); // the second one ends 0.5 s after it started
    EXPECT_EQ(s->time(), 0.0f);           // one-shots do not move the source's own clip
}

TEST_F(AudioSourceTest, PlayDelayedWaitsThenPlaysTheWholeClip) {
    AudioSource* s = MakeSource(MakeClip(0.5));
    s->PlayDelayed(0.5f);
    // A source waiting for its delay already counts as playing, although its time stays at 0 until
    // the delay is over.
    EXPECT_TRUE(s->isPlaying());
    Frames(30);
    EXPECT_EQ(s->time(), 0.0f);
    Frames(1);
    EXPECT_TRUE(AudioSystem::Get().lastSnapshot().voices.size() == 1u);
    // The delay takes 30 frames and the clip another 30. With 31 frames already run, 29 are left,
    // so the delay isn't taken out of the clip's length.
    EXPECT_EQ(FramesUntilSilent(*s), 29);
}

TEST_F(AudioSourceTest, AnotherClipStopsThePlayingOne) {
    AudioSource* s = MakeSource(MakeClip(1.0));
    s->Play();
    Frames(10);
    // The new clip has the same length but is another object. Plain assignment is enough to stop
    // the source, with no frame in between, and the 60 frames counted below show that the old
    // position is dropped.
    s->clip = MakeClip(1.0);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_EQ(FramesUntilSilent(*s), 60);
}

TEST_F(AudioSourceTest, PlayedDuringUpdateStartsCountingWithTheNextFrame) {
    // Started during frame 3's updates, a half-second clip has sounded for 30 frames after frame
    // 33, not after frame 32.
    AudioSource* s = MakeSource(MakeClip(0.5));
    auto* starter = s->gameObject().AddComponent<AudioTestStarter>();
    starter->source = s;
    // Compared with Time::frameCount(), so the test relies on the count starting afresh with the
    // fixture. Frame 3 itself adds no playing time: 3 + 30 = 33.
    starter->atFrame = 3;
    Frames(32);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayClipAtPointLeavesNothingBehind) {
    AudioSource* s = AudioSource::PlayClipAtPoint(MakeClip(0.25), Vector3(3, 0, 0), 0.8f);
    ASSERT_NE(s, nullptr);
    // The Ref turns false once the object is destroyed, which is how the end is seen. The raw
    // pointer s must not be used after that.
    Ref<GameObject> temp(&s->gameObject());
    EXPECT_EQ(temp->name(), "One shot audio");
    EXPECT_EQ(s->transform().position(), Vector3(3, 0, 0));
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(s->volume, 0.8f);
    // A 0.25 s clip lasts 15 frames. The object must still exist after 14, and must be gone by 16,
    // one frame after the sound ends.
    Frames(14);
    EXPECT_TRUE(temp);
    Frames(2);
    EXPECT_FALSE(temp);

    AudioSource* flat = AudioSource::PlayClip2D(MakeClip(0.1));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->spatialBlend, 0.0f);
}

TEST_F(AudioSourceTest, BadCallsWarnAndDoNothing) {
    LogCapture log;
    AudioSource* s = MakeSource(nullptr, "Radio");
    s->Play();
    EXPECT_TRUE(log.Contains(LogType::Warning, "AudioSource on 'Radio' has no clip to play"));
    s->PlayOneShot(static_cast<AudioClip*>(nullptr));
    EXPECT_TRUE(log.Contains(LogType::Warning, "PlayOneShot was given no clip"));
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, Vector3::zero()), nullptr);
    s->clip = MakeClip(1.0);
    // A negative delay is refused, not treated as zero: the source has a clip by now, yet it
    // doesn't start.
    s->PlayDelayed(-1.0f);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogType::Warning, "can not play a disabled audio source"));

    s->SetEnabled(true);
    // The fields are public and take whatever is written to them. The next frame puts them right:
    // NaN becomes 1, pitch 7 is cut to 3, and maxDistance is raised above minDistance.
    s->volume = std::numeric_limits<float>::quiet_NaN();
    s->maxDistance = 0.5f;
    s->pitch = 7.0f;
    Frames(1);
    EXPECT_EQ(s->volume, 1.0f);
    EXPECT_EQ(s->pitch, 3.0f);
    EXPECT_GT(s->maxDistance, s->minDistance);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Radio': volume NaN is not a number"));
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "'Radio': maxDistance 0.5 must exceed minDistance 1"));
}

TEST_F(AudioSourceTest, SceneFileSourcePlaysOnAwakeFromAnAssetClip) {
    std::vector<std::int16_t> pcm(22050, 1000); // one second at 22050 Hz
    auto bytes = WavFile::Encode16(pcm, 1, 22050);
    WriteAsset("audio/hum.wav", std::string(bytes.begin(), bytes.end()));
    WriteAsset("scenes/Shop.json", R"({ "scene": "Shop", "objects": [
        { "name": "Fridge", "components": [
            { "type": "AudioSource", "clip": "asset:audio/hum.wav", "volume": 0.3,
              "spatialBlend": 1, "rolloffMode": "Linear", "maxDistance": 12 } ] } ] })");
    std::vector<std::string> errors;
    // The order matters: the scene is filled from the file before it is activated, so the source
    // has its clip when play on awake is decided.
    Scene* shop = World::Get().CreateScene("Shop", -1, "");
    ASSERT_TRUE(SceneLoader::LoadScene(Assets::FullPath("scenes/Shop.json"), *shop, errors))
        << (errors.empty() ? "" : errors[0]);
    World::Get().SetActiveScene(shop);
    World::Get().ActivateScene(*shop);
    Frames(1);
    auto* fridge = GameObject::Find("Fridge");
    ASSERT_NE(fridge, nullptr);
    auto* s = fridge->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->name(), "hum");
    EXPECT_EQ(s->clip->frequency(), 22050);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(FramesUntilSilent(*s), 59); // one frame went by in the check above
}

TEST_F(AudioSourceTest, DeviceBackendKeepsTheSameTime) {
    // The device only renders; the main thread keeps time, so both backends agree frame for frame.
    auto device = std::make_unique<SdlAudioBackend>(44100);
    // Kept before the move, because the audio system owns the backend from then on. The pointer is
    // good only while that backend stays installed.
    SdlAudioBackend* raw = device.get();
    AudioSystem::Get().SetBackend(std::move(device));
    EXPECT_STREQ(AudioSystem::Get().backendName(), "sdl");
    AudioSource* s = MakeSource(MakeClip(1.0));
    s->pitch = 2.0f;
    s->Play();
    // One game frame of sound: 44100 / 60 = 735 stereo frames, with two floats for each.
    std::vector<float> buffer(2 * 735);
    int frames = 0;
    // The second condition ends the test if the source never stops. One second at pitch 2 should
    // take 30 frames.
    while (s->isPlaying() && frames < 100) {
        Frames(1);
        raw->Mix(buffer.data(), 735); // 1/60 s of output
        ++frames;
    }
    EXPECT_EQ(frames, 30);
}

} // namespace
