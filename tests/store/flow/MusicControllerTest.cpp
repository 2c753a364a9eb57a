// The music box's player: look test, buttons that follow the track index, the background sound
// and the stored index, on the silent audio backend with real physics rays.
#include <gtest/gtest.h>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "store/flow/MusicController.h"
#include "tests/platform/audio/AudioFixture.h"

namespace {

using engine::GameObject;

// Make uses this number twice: as the box's layer and, shifted, as the controller's mask (1 << 8 =
// 256). Both must come from here, or the look test would stop matching the box.
constexpr int kMusicBoxLayer = 8;

// Each test builds a scene with Make, aims the camera with Look, steps frames so the controller
// can react, and then compares buttons, sources and the stored index. The members point at the
// scene built last, because Make overwrites them on every call.
class MusicControllerTest : public corner::test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The current store is dropped first, so Open gives each test a store backed by its own
        // file under temp_. The base set-up runs before this because temp_ is inherited from it.
        engine::PreferencesStore::SetCurrent(nullptr);
        engine::PreferencesStore::Open(temp_ / "data" / "prefs.json");
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the store goes before the base fixture does.
        engine::PreferencesStore::SetCurrent(nullptr);
        AudioFixture::TearDown();
    }
    engine::PreferencesStore& prefs() { return engine::PreferencesStore::Current(); }
    engine::Button* MakeButton(const char* name) {
        return GameObject::Create(name)->AddComponent<engine::Button>();
    }
    // A camera at the origin looking along +z at a music box 3 ahead; `tracks` tracks of 1 s.
    store::MusicController* Make(int tracks) {
        camera = GameObject::Create("Camera");
        box = GameObject::Create("MusicBox");
        box->SetLayer(kMusicBoxLayer);
        box->transform().SetPosition({0, 0, 3});
        box->AddComponent<engine::BoxCollider>();
        background = MakeSource(MakeClip(10), "Background");
        background->loop = true;
        music = MakeButton("Music");
        next = MakeButton("Next");
        prev = MakeButton("Prev");
        off = MakeButton("Off");
        auto* c = GameObject::Create("Player")->AddComponent<store::MusicController>();
        for (int i = 0; i < tracks; ++i) {
            auto* track = MakeSource(MakeClip(1.0), "Track");
            // A track that started by itself would make isPlaying true without the controller, and
            // the checks for silent tracks would mean nothing.
            track->playOnAwake = false;
            track->loop = true; // the controller switches looping off
            c->musicTracks.push_back(track);
        }
        c->gameplayAudioSource = background;
        c->musicButton = music;
        c->nextMusicButton = next;
        c->prevMusicButton = prev;
        c->musicOffButton = off;
        // The controller holds the camera's transform itself, so a later turn by Look changes the
        // direction it tests without being passed on.
        c->playerCamera = &camera->transform();
        c->musicBoxLayer.value = 1 << kMusicBoxLayer;
        return c;
    }
    // Yaw 0 looks along +z at the box at (0, 0, 3); yaw 90 looks along +x, where there is nothing.
    // The controller notices only in a later frame, so step at least one before checking.
    void Look(bool atBox) {
        camera->transform().SetRotation(engine::Quaternion::Euler({0, atBox ? 0.0f : 90.0f, 0}));
    }
    bool Shown(engine::Button* b) const { return b->gameObject().activeSelf(); }
    engine::AudioSource* Track(store::MusicController* c, int i) const {
        return c->musicTracks[static_cast<size_t>(i)].get();
    }
    // Reads the file into a second store, so a match proves the index reached the disk and not
    // just memory. Waiting for the writer comes first, or the read could meet an older file. The
    // default of -1 tells a missing key from track 0.
    int Stored() const {
        engine::PreferencesStore::Current().WaitForWriter(); // as at the end of the frame
        engine::PreferencesStore saved;
        saved.Load(temp_ / "data" / "prefs.json");
        return saved.GetInt("CurrentTrackIndex", -1);
    }

    GameObject* camera = nullptr;
    GameObject* box = nullptr;
    engine::AudioSource* background = nullptr;
    engine::Button *music = nullptr, *next = nullptr, *prev = nullptr, *off = nullptr;
};

TEST_F(MusicControllerTest, TheMusicButtonShowsOnlyWhileLookingAtTheBox) {
    auto* c = Make(3);
    Look(false);
    Frames(2);
    EXPECT_FALSE(c->isRaycastHitMusicBox);
    EXPECT_FALSE(Shown(music));
    // Called directly because the button is hidden: the method must check the look itself and not
    // rely on the button being out of reach.
    c->PlayFirstMusic(); // not looking: nothing
    EXPECT_FALSE(Track(c, 0)->isPlaying());
    Look(true);
    Frames(1);
    EXPECT_TRUE(c->isRaycastHitMusicBox);
    EXPECT_TRUE(Shown(music));
    EXPECT_TRUE(background->gameObject().activeSelf());
    EXPECT_TRUE(background->isPlaying());
    // Another layer in the way is not the music box.
    box->SetLayer(0);
    Frames(1);
    EXPECT_FALSE(Shown(music));
}

TEST_F(MusicControllerTest, NextAndPreviousFollowTheIndexAndEveryStepIsStored) {
    auto* c = Make(3);
    Look(true);
    Frames(2);
    music->Press();
    EXPECT_TRUE(Track(c, 0)->isPlaying());
    EXPECT_FALSE(Track(c, 0)->loop);
    EXPECT_FALSE(Shown(music));
    EXPECT_FALSE(background->gameObject().activeSelf());
    EXPECT_EQ(Stored(), 0);
    // One row is a press and the state expected a frame later. The null press in the first row
    // checks what the first play left behind. With three tracks the index stays within 0 to 2, so
    // the second "next" in a row reaches 2 and the third leaves it there.
    struct Step {
        engine::Button* press;
        int index;
        bool prevShown, nextShown;
    } steps[] = {{nullptr, 0, false, true}, {next, 1, true, true}, {next, 2, true, false},
                 {next, 2, true, false},    {prev, 1, true, true}, {prev, 0, false, true},
                 {prev, 0, false, true}};
    for (const Step& s : steps) {
        if (s.press) {
            // At either end the button is hidden, so the method is called instead, which tests the
            // limit in the controller itself. In the fourth row the index is 2, next is hidden,
            // and PlayNextMusic must keep track 2 playing.
            if (Shown(s.press))
                s.press->Press();
            else if (s.press == next)
                c->PlayNextMusic(); // at an end: nothing happens
            else
                c->PlayPreviousMusic();
        }
        Frames(1);
        SCOPED_TRACE(s.index);
        EXPECT_EQ(c->currentTrackIndex, s.index);
        EXPECT_TRUE(Track(c, s.index)->isPlaying());
        // A step has to stop the track it leaves, so that one track at most is heard.
        for (int i = 0; i < 3; ++i)
            if (i != s.index) {
                EXPECT_FALSE(Track(c, i)->isPlaying());
            }
        EXPECT_EQ(Shown(prev), s.prevShown);
        EXPECT_EQ(Shown(next), s.nextShown);
        EXPECT_TRUE(Shown(off));
        EXPECT_EQ(Stored(), s.index);
    }
}

TEST_F(MusicControllerTest, OffBringsTheBackgroundBackAndStoresTheIndex) {
    auto* c = Make(3);
    Look(true);
    Frames(2);
    music->Press();
    // Moves on to track 1, so the index that off stores is 1 and cannot be mistaken for the
    // default 0.
    next->Press();
    Frames(1);
    off->Press();
    EXPECT_FALSE(Track(c, 1)->isPlaying());
    EXPECT_TRUE(Shown(music));
    EXPECT_FALSE(Shown(off));
    EXPECT_FALSE(Shown(next));
    EXPECT_TRUE(background->gameObject().activeSelf());
    EXPECT_TRUE(background->isPlaying());
    EXPECT_EQ(Stored(), 1);
}

TEST_F(MusicControllerTest, AnEndedTrackBringsBackTheButtonAndTheBackgroundAndKeepsTheIndex) {
    auto* c = Make(3);
    Look(true);
    Frames(2);
    music->Press();
    next->Press();
    // The tracks last 1 s with looping off, so 1.2 s is past the end of track 1. It is also too
    // short for a following track to finish, so a wrongly started track 2 would still be playing
    // at the check below.
    Seconds(1.2);
    EXPECT_FALSE(Track(c, 1)->isPlaying());
    EXPECT_FALSE(Track(c, 2)->isPlaying()); // the next one is not started
    EXPECT_EQ(c->currentTrackIndex, 1);
    EXPECT_TRUE(Shown(music));
    EXPECT_FALSE(Shown(off));
    EXPECT_TRUE(background->gameObject().activeSelf());
    EXPECT_TRUE(background->isPlaying());
}

TEST_F(MusicControllerTest, AStoredIndexPlaysAtSceneStartWithTheBackgroundOff) {
    // Must be set before the first frame, since the controller reads the stored index at scene
    // start. Looking away afterwards shows that resuming does not depend on seeing the box.
    prefs().SetInt("CurrentTrackIndex", 1);
    auto* c = Make(3);
    Look(false);
    Frames(2);
    EXPECT_TRUE(Track(c, 1)->isPlaying());
    EXPECT_EQ(c->currentTrackIndex, 1);
    EXPECT_FALSE(background->gameObject().activeSelf());
    EXPECT_TRUE(Shown(prev));
    EXPECT_TRUE(Shown(next));
}

TEST_F(MusicControllerTest, AStoredIndexOutsideTheListOrNoTracksAtAllChangeNothing) {
    for (int tracks : {3, 0}) {
        SCOPED_TRACE(tracks);
        // 5 is out of range in both rounds: three tracks allow 0 to 2, an empty list allows no
        // index. The background must then keep playing as if nothing had been stored.
        prefs().SetInt("CurrentTrackIndex", 5);
        engine::LogCapture log;
        auto* c = Make(tracks);
        Look(true);
        Frames(2);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "CurrentTrackIndex"));
        EXPECT_EQ(c->currentTrackIndex, 0);
        for (auto& t : c->musicTracks)
            EXPECT_FALSE(t->isPlaying());
        EXPECT_TRUE(background->isPlaying());
        if (tracks == 0) {
            // With an empty list there is no element to index, so each of these calls has to
            // return without touching the list.
            c->PlayFirstMusic();
            c->PlayNextMusic();
            c->PlayPreviousMusic();
            c->StopMusic();
            Frames(1);
            EXPECT_FALSE(Shown(next));
            EXPECT_FALSE(Shown(prev));
        }
        // The first controller must be gone before the second round builds its own. The old box,
        // camera and buttons stay in the scene, but the members point at the new ones after Make.
        engine::Destroy(&c->gameObject());
        Frames(1);
    }
}

} // namespace
