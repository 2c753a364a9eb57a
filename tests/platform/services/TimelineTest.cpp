// The cut-scene player: a camera moved by keys, captions shown and hidden on a text, objects
// switched by activation tracks, the end event, stopping, pausing, looping and playOnAwake.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/services/Timeline.h"
#include "platform/ui/TextDisplay.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A text that only remembers what it was given, standing in for the UI's Text.
class FakeText : public Behaviour, public TextDisplay {
    CORNER_COMPONENT(FakeText, Behaviour)
public:
    // The initial "unset" is never a caption, so a test can tell a text that was never written
    // from one that was written empty.
    std::string text = "unset";
    // Takes every SetText call, even one that repeats the current text, so needless writes by the
    // timeline show up as extra entries.
    std::vector<std::string> history;
    Color color;
    const std::string& GetText() const override { return text; }
    void SetText(const std::string& t) override {
        text = t;
        history.push_back(t);
    }
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};
CORNER_REGISTER(FakeText) {}

class Finish : public Behaviour {
    CORNER_COMPONENT(Finish, Behaviour)
public:
    // Counts calls rather than setting a flag, so a test also sees an end event that fires twice.
    int calls = 0;
    void Done() { ++calls; }
};
// The method has to be registered by name because the scene's onFinished entry refers to it as the
// string "Done" on "Director#Finish".
CORNER_REGISTER(Finish) { t.Method("Done", &Finish::Done); }

class TimelineTest : public corner::test::EngineFixture {
protected:
    // The intro: the camera flies from (0,1,0) to (0,1,10) over 4 s while turning to face +X,
    // two captions, and a logo shown from 3 s to the end.
    void LoadIntro(const std::string& timelineExtra = "") {
        // The camera is placed at (5,5,5), a position no key uses, so a test can tell whether the
        // tracks have been applied. timelineExtra is pasted in right after the "type" property and
        // before "transformTracks", so it must be empty or consist of whole JSON properties ending
        // in a comma, such as "playOnAwake":false, with its comma.
        WriteAsset("scenes/Intro.json", R"({"objects":[
            {"name":"Camera","tag":"MainCamera","position":[5,5,5]},
            {"name":"Caption","components":[{"type":"FakeText"}]},
            {"name":"Logo"},
            {"name":"Director","components":[{"type":"Finish"},{"type":"Timeline",)" +
                                            timelineExtra + R"(
                "transformTracks":[{"target":"Camera","keys":[
                    {"time":0,"position":[0,1,0],"rotation":[0,0,0]},
                    {"time":4,"position":[0,1,10],"rotation":[0,90,0]}]}],
                "captionTracks":[{"target":"Caption","captions":[
                    {"start":0.5,"end":1.5,"text":"Another day at the store."},
                    {"start":2,"end":3,"text":"Or so it seemed."}]}],
                "activationTracks":[{"target":"Logo","start":3,"end":5}],
                "onFinished":[{"target":"Director#Finish","method":"Done"}]}]}]})");
        WriteAsset("build.json", R"({"scenes":["Intro"]})");
        // A failed ASSERT returns from this helper only, which is why it must stay void, and it
        // leaves the pointers below null.
        ASSERT_TRUE(SceneManager::LoadBuildList());
        ASSERT_TRUE(SceneManager::LoadSceneNow("Intro"));
        timeline = GameObject::Find("Director")->GetComponent<Timeline>();
        camera = &GameObject::Find("Camera")->transform();
        caption = GameObject::Find("Caption")->GetComponent<FakeText>();
        finish = GameObject::Find("Director")->GetComponent<Finish>();
        logo = World::Get().FindPath("Logo", true);
    }
    Timeline* timeline = nullptr;
    Transform* camera = nullptr;
    FakeText* caption = nullptr;
    Finish* finish = nullptr;
    GameObject* logo = nullptr;
};

TEST_F(TimelineTest, PlaysTheCameraMoveCaptionsAndActivationsThenFinishes) {
    LoadIntro();
    // The scene gives no duration here, so it is derived: the keys end at 4 s, the captions at 3 s
    // and the logo's activation at 5 s, and the latest of them counts.
    EXPECT_FLOAT_EQ(timeline->duration, 5) << "from the last track item";
    EXPECT_FALSE(timeline->isPlaying()) << "plays when the scene starts, not before";
    Frames(1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(logo->activeSelf()) << "outside its activation the logo is hidden";

    Seconds(1);
    EXPECT_NEAR(timeline->time(), 1, 0.02f);
    // The expected position is worked out from the timeline's own time, not from the nominal
    // second, so a frame of rounding doesn't matter. With the keys at z 0 and z 10 over 4 s, a
    // time of 1 s gives z 2.5.
    EXPECT_NEAR(camera->position().z, 10 * timeline->time() / 4, 1e-3f);
    EXPECT_EQ(caption->text, "Another day at the store.");
    Seconds(0.75); // 1.75 s: between the captions
    // The gap between captions is written as an empty string; the first caption does not linger
    // until the second begins at 2 s.
    EXPECT_EQ(caption->text, "");
    Seconds(0.5); // 2.25 s
    EXPECT_EQ(caption->text, "Or so it seemed.");
    Seconds(0.75); // 3 s
    EXPECT_EQ(caption->text, "");
    // The activation starts at 3 s and the second caption ends at the same moment, so both changes
    // are checked together.
    EXPECT_TRUE(logo->activeSelf());
    Seconds(1.25); // 4.25 s: the camera rests on its last key
    EXPECT_TRUE(camera->position() == Vector3(0, 1, 10));
    EXPECT_NEAR(camera->eulerAngles().y, 90, 1e-2f);
    // All keys and captions are over by now, but the logo's activation runs to 5 s, so the end
    // event must not have fired yet.
    EXPECT_EQ(finish->calls, 0);

    Seconds(1);
    EXPECT_FALSE(timeline->isPlaying());
    // The played time adds up to more than 5 s, yet the clock rests exactly on the duration
    // instead of running past it.
    EXPECT_FLOAT_EQ(timeline->time(), 5);
    EXPECT_EQ(finish->calls, 1);
    EXPECT_FALSE(logo->activeSelf()) << "the activation ends with the timeline";
    // Captions were written on changes only, not every frame.
    EXPECT_EQ(caption->history, (std::vector<std::string>{"", "Another day at the store.", "",
                                                          "Or so it seemed.", ""}));
    // Further frames after the end must not fire the event again.
    Seconds(1);
    EXPECT_EQ(finish->calls, 1);
}

TEST_F(TimelineTest, StopHaltsAndRewindsWithoutTheEndEvent) {
    LoadIntro();
    // 2.5 s falls inside the second caption (2 to 3 s) and in the middle of the camera move, so
    // there is something on show for Stop to leave alone.
    Seconds(2.5);
    timeline->Stop();
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(timeline->time(), 0);
    // Taken after Stop, so the comparison below shows only that later frames don't move the
    // camera. That Stop doesn't apply the tracks at time 0 is shown by the caption, which would
    // otherwise be empty.
    Vector3 where = camera->position();
    Seconds(5);
    EXPECT_TRUE(camera->position() == where) << "a stopped timeline moves nothing";
    EXPECT_EQ(caption->text, "Or so it seemed.") << "and leaves what it set";
    EXPECT_EQ(finish->calls, 0);

    timeline->Play(); // from the start again
    // No frame has run since Play, so the first key must have been applied inside the call itself.
    EXPECT_TRUE(camera->position() == Vector3(0, 1, 0)) << "Play applies the tracks at once";
    // Longer than the 5 s duration, so this second run reaches its end and fires the event for the
    // first time.
    Seconds(6);
    EXPECT_EQ(finish->calls, 1);
}

TEST_F(TimelineTest, PlayOnAwakeOffWaitsForPlayAndPauseHolds) {
    LoadIntro(R"("playOnAwake":false,)");
    Seconds(1);
    EXPECT_FALSE(timeline->isPlaying());
    // The camera still has its position from the scene file, not that of the key at time 0, and
    // the caption below was not even cleared.
    EXPECT_TRUE(camera->position() == Vector3(5, 5, 5)) << "nothing applied before Play";
    EXPECT_EQ(caption->text, "unset");

    timeline->Play();
    Seconds(1);
    timeline->Pause();
    // The paused time is remembered as it is, since whole frames may not add up to exactly one
    // second.
    float t = timeline->time();
    Seconds(2);
    EXPECT_FLOAT_EQ(timeline->time(), t);
    // After Pause, Play goes on from the held time; after Stop or after the end it starts from 0.
    timeline->Play(); // resumes
    Seconds(1);
    EXPECT_NEAR(timeline->time(), t + 1, 0.02f);

    // After the end, Play starts over.
    Seconds(5);
    // The clock stood near 2 s, so another five seconds carry it past the end at 5 s, and the
    // pause in between has not cost the end event.
    EXPECT_EQ(finish->calls, 1);
    timeline->Play();
    EXPECT_FLOAT_EQ(timeline->time(), 0);
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, LoopingWrapsAroundWithoutFinishing) {
    // The explicit duration of 4 replaces the 5 that would be derived from the logo's activation,
    // so the loop wraps at 4 s although that activation is written to end at 5.
    LoadIntro(R"("loop":true,"duration":4,)");
    Seconds(5.0);
    EXPECT_TRUE(timeline->isPlaying());
    // Five seconds of play are one full loop of 4 s plus 1 s, which is inside the first caption
    // (0.5 to 1.5 s).
    EXPECT_NEAR(timeline->time(), 1, 0.05f);
    EXPECT_EQ(caption->text, "Another day at the store.");
    EXPECT_EQ(finish->calls, 0);
}

TEST_F(TimelineTest, SmoothKeysEaseInAndOut) {
    GameObject* cam = GameObject::Create("Cam");
    // The timeline is built in code and no frame is ever run: SetTime applies the tracks on its
    // own, without the timeline playing.
    auto* tl = GameObject::Create("Director")->AddComponent<Timeline>();
    TransformTrack track;
    track.target = Ref<Transform>(&cam->transform());
    // Each key is time, position, rotation: x goes from 0 to 8 over 2 s.
    track.keys = {{0, {0, 0, 0}, {}}, {2, {8, 0, 0}, {}}};
    track.animateRotation = false;
    tl->transformTracks = {track};
    const std::vector<std::pair<float, float>> linear = {{0.5f, 2}, {1, 4}, {1.5f, 6}};
    // The smooth curve is 3u² - 2u³, where u is the fraction of the way between the keys. At 0.5 s
    // u is 0.25, giving 0.1875 - 0.03125 = 0.15625, so x is 1.25 instead of the linear 2. It meets
    // the linear curve at the midpoint and mirrors it after that: 0.84375 at u 0.75.
    const std::vector<std::pair<float, float>> smooth = {
        {0.5f, 8 * 0.15625f}, {1, 4}, {1.5f, 8 * 0.84375f}};
    for (auto [at, x] : linear) {
        tl->SetTime(at);
        EXPECT_NEAR(cam->transform().position().x, x, 1e-4f);
    }
    // Changed on the timeline's own track, because the assignment above copied the local one.
    tl->transformTracks[0].interpolation = TimelineInterpolation::Smooth;
    for (auto [at, x] : smooth) {
        tl->SetTime(at);
        EXPECT_NEAR(cam->transform().position().x, x, 1e-4f);
    }
    LogCapture log;
    // A time that is not a number is refused with a warning, and the clock keeps 1.5, the last
    // value set by the loop above.
    tl->SetTime(std::nanf(""));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Timeline 'Director': SetTime"));
    EXPECT_FLOAT_EQ(tl->time(), 1.5f) << "nothing changed";
}

TEST_F(TimelineTest, HiddenCaptionsAndTargetsWithoutText) {
    GameObject* box = GameObject::Create("Subtitle");
    auto* text = box->AddComponent<FakeText>();
    GameObject* plain = GameObject::Create("Plain");
    auto* tl = GameObject::Create("Director")->AddComponent<Timeline>();
    CaptionTrack shown;
    shown.target = Ref<GameObject>(box);
    // With this set, the target object itself is switched off whenever no caption is due, and on
    // again when one is.
    shown.hideWhenEmpty = true;
    shown.captions = {{1, 2, "Hello"}};
    CaptionTrack broken;
    broken.target = Ref<GameObject>(plain);
    // This caption covers 0 to 1 s on an object that has no text, so both SetTime(0) and
    // SetTime(0.5f) below run into the problem.
    broken.captions = {{0, 1, "Lost"}};
    tl->captionTracks = {shown, broken};
    LogCapture log;
    tl->SetTime(0);
    EXPECT_FALSE(box->activeSelf());
    tl->SetTime(1.5f);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(text->text, "Hello");
    tl->SetTime(0.5f);
    // The missing text is reported once, although the caption was due at two of the three times
    // set.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "caption target 'Plain' has no text component"));
}

TEST_F(TimelineTest, KeysOutOfOrderAreSortedWithAWarning) {
    // Capturing must begin before the scene is loaded, because the warning is expected by the time
    // loading is done, before any frame or SetTime.
    LogCapture log;
    WriteAsset("scenes/S.json", R"({"objects":[{"name":"Cam"},{"name":"Director","components":[
        {"type":"Timeline","playOnAwake":false,"transformTracks":[{"target":"Cam","keys":[
            {"time":2,"position":[2,0,0]},{"time":0,"position":[0,0,0]}]}]}]}]})");
    WriteAsset("build.json", R"({"scenes":["S"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "out of time order"));
    auto* tl = GameObject::Find("Director")->GetComponent<Timeline>();
    // Once sorted, the keys run from x 0 at 0 s to x 2 at 2 s, so 1 s lies halfway and gives x 1.
    tl->SetTime(1);
    EXPECT_NEAR(GameObject::Find("Cam")->transform().position().x, 1, 1e-4f);
}

} // namespace
