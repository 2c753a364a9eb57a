// The clip player on real objects: a door swinging through each wrap mode, cross-fades, clip
// events called by name, number-field curves, clips from scene files and data files, and names
// that do not exist.
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Clips built in memory or read from JSON are put on an Animation component, simulated time is
// run, and the resulting pose, fields and calls are checked. The receiver class registers its
// members by name, so clip events can call its methods and curves can write its fields. The
// fixture's door helper assigns the clips before a test calls Play, and its yaw helper reads the
// swing back in degrees. Seconds and Frames advance the engine, so a pose is read after time has
// run or after an explicit Sample.
class AnimClipReceiver : public Behaviour {
    CORNER_COMPONENT(AnimClipReceiver, Behaviour)
public:
    // Tests compare the whole list, so a call that is missing, repeated or out of order fails.
    std::vector<std::string> calls;
    float glow = 0;
    int steps = 0;
    bool lit = false;
    void DoorCloseEvent() { calls.push_back("DoorCloseEvent"); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
    void Knock(int times) { calls.push_back("Knock " + std::to_string(times)); }
};
// Clips and scene files refer to these members by the strings given here, so a rename has to be
// repeated in the clip data of the tests below.
CORNER_REGISTER(AnimClipReceiver) {
    // A float, an int and a bool, so that one test can check how a curve's number is turned into
    // each.
    t.Field("glow", &AnimClipReceiver::glow).Field("steps", &AnimClipReceiver::steps);
    t.Field("lit", &AnimClipReceiver::lit);
    t.Method("DoorCloseEvent", &AnimClipReceiver::DoorCloseEvent);
    t.Method("Say", &AnimClipReceiver::Say);
    t.Method("Knock", &AnimClipReceiver::Knock);
}

// A door that swings from 0 to 90 degrees about up in one second.
AnimationClipData DoorOpen(WrapMode mode = WrapMode::Default) {
    // The curve's interpolation is left at its default, and the expected yaws rely on that being
    // linear: 0.25 s gives 22.5 degrees.
    AnimationClipData d;
    d.name = "Open";
    d.wrapMode = mode;
    AnimationCurveData c;
    c.property = "localEulerAngles";
    // A key is a time followed by x, y and z, so the yaw is 90 times the clip time and any
    // expected angle can be read back as a time.
    c.keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}};
    d.curves.push_back(c);
    return d;
}

class AnimationTest : public corner::test::EngineFixture {
protected:
    // The component's default clip stays unset, so tests start playback by name. The object's name
    // matters where a warning is expected to quote it.
    Animation* MakeDoor(std::vector<AnimationClipData> clips, const char* name = "Door") {
        auto* go = GameObject::Create(name);
        auto* anim = go->AddComponent<Animation>();
        anim->animations = std::move(clips);
        return anim;
    }
    // Euler angles can come back just under 360 for a door that is shut. A yaw of 359.9 becomes
    // -0.1, so a comparison with 0 still holds.
    static float Yaw(const Animation& a) {
        float y = a.transform().localEulerAngles().y;
        return y > 359.5f ? y - 360.0f : y;
    }
};

TEST_F(AnimationTest, DoorSwingsThroughEachWrapMode) {
    struct Case {
        const char* name;
        WrapMode clipMode;
        // Takes effect when the clip's own mode is Default, as the third case shows.
        WrapMode componentMode;
        // Yaw and playing after 0.5, 1.25 and 2.25 seconds.
        float yaw[3];
        bool playing[3];
    };
    // At 1.25 s a loop is 0.25 into its second pass (22.5), while a ping-pong is on its way back
    // at 0.75 (67.5). At 2.25 s both are moving forward again at 0.25. Once and ClampForever reach
    // the same yaws and differ in whether the clip still counts as playing after its end.
    const Case cases[] = {
        {"Once", WrapMode::Once, WrapMode::Default, {45, 90, 90}, {true, false, false}},
        {"Default falls back to Once",
         WrapMode::Default,
         WrapMode::Default,
         {45, 90, 90},
         {true, false, false}},
        {"Default takes the component's",
         WrapMode::Default,
         WrapMode::Loop,
         {45, 22.5f, 22.5f},
         {true, true, true}},
        {"Loop", WrapMode::Loop, WrapMode::Default, {45, 22.5f, 22.5f}, {true, true, true}},
        {"PingPong", WrapMode::PingPong, WrapMode::Default, {45, 67.5f, 22.5f}, {true, true, true}},
        {"ClampForever",
         WrapMode::ClampForever,
         WrapMode::Default,
         {45, 90, 90},
         {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Animation* door = MakeDoor({DoorOpen(c.clipMode)});
        door->wrapMode = c.componentMode;
        ASSERT_TRUE(door->Play("Open"));
        const double at[] = {0.5, 1.25, 2.25};
        double now = 0;
        for (int i = 0; i < 3; ++i) {
            // The times in the table are absolute but Seconds takes an interval, so the steps run
            // are 0.5, 0.75 and 1.0.
            Seconds(at[i] - now);
            now = at[i];
            // The door turns 1.5 degrees in a frame at 60 frames a second, so this tolerance also
            // catches a clip that is one frame early or late.
            EXPECT_NEAR(Yaw(*door), c.yaw[i], 0.2f) << "at " << at[i] << " s";
            EXPECT_EQ(door->isPlaying(), c.playing[i]) << "at " << at[i] << " s";
            EXPECT_EQ(door->IsPlaying("Open"), c.playing[i]);
        }
        Destroy(&door->gameObject());
        Frames(1);
    }
}

TEST_F(AnimationTest, SpeedAndNormalizedTimeBelongToTheClip) {
    // ClampForever keeps the clip playing at its end, so the jump to the end below is not treated
    // as a finish.
    Animation* door = MakeDoor({DoorOpen(WrapMode::ClampForever)});
    door->Play("Open");
    // This is the live state of the clip, so changes made through the pointer act on the playback
    // already running.
    AnimationState* state = (*door)["Open"];
    ASSERT_NE(state, nullptr);
    state->speed = 2.0f;
    Seconds(0.25);
    EXPECT_NEAR(state->normalizedTime(), 0.5f, 0.01f);
    EXPECT_NEAR(Yaw(*door), 45.0f, 0.5f);
    // From 0.5, a quarter of a second backwards leads to clip time 0.25, which is 22.5 degrees.
    state->speed = -1.0f; // closes again
    Seconds(0.25);
    EXPECT_NEAR(Yaw(*door), 22.5f, 0.5f);
    state->SetNormalizedTime(1.0f);
    // Setting the time does not move the door by itself. Sample applies the pose at once, without
    // running a frame.
    door->Sample();
    EXPECT_NEAR(Yaw(*door), 90.0f, 0.01f);
}

TEST_F(AnimationTest, PlayingAgainContinuesAndStopRewinds) {
    Animation* door = MakeDoor({DoorOpen(WrapMode::ClampForever)});
    door->Play("Open");
    Seconds(0.5);
    door->Play("Open"); // already playing: carries on
    Seconds(0.25);
    // 0.5 s and 0.25 s add up to 67.5 degrees. Had the second Play restarted the clip, the door
    // would be at 22.5.
    EXPECT_NEAR(Yaw(*door), 67.5f, 0.5f);
    door->Stop();
    EXPECT_FALSE(door->isPlaying());
    EXPECT_EQ((*door)["Open"]->time, 0.0f);
    EXPECT_NEAR(Yaw(*door), 67.5f, 0.5f); // stopping leaves the pose where it is
}

TEST_F(AnimationTest, CrossFadeBlendsFromOneClipIntoTheOther) {
    // Both clips hold a constant angle, 0 and 90, so the yaw directly shows the weight of the
    // incoming clip. ClampForever matters too: a clip in mode Once would end by itself after a
    // second, and the check that the fade stopped it would prove nothing.
    AnimationClipData shut = DoorOpen(WrapMode::ClampForever);
    shut.name = "Shut";
    shut.curves[0].keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 0}}};
    AnimationClipData open = DoorOpen(WrapMode::ClampForever);
    open.curves[0].keys = {{0.0f, {0, 90, 0}}, {1.0f, {0, 90, 0}}};
    Animation* door = MakeDoor({shut, open});
    door->Play("Shut");
    // Lets the first clip take hold, so there is a pose to fade from.
    Frames(1);
    door->CrossFade("Open", 1.0f);
    Seconds(0.5);
    EXPECT_NEAR(Yaw(*door), 45.0f, 1.0f);
    EXPECT_TRUE(door->IsPlaying("Shut"));
    // 1.1 s in total, just past the one-second fade.
    Seconds(0.6);
    EXPECT_NEAR(Yaw(*door), 90.0f, 0.1f);
    EXPECT_FALSE(door->IsPlaying("Shut")); // faded out, stopped
    EXPECT_TRUE(door->IsPlaying("Open"));
}

TEST_F(AnimationTest, ClipEventsCallMethodsByNameEachTimeTheyArePassed) {
    AnimationClipData d = DoorOpen(WrapMode::Loop);
    // An event holds a time, a method name and its argument as text; "2" is converted to the int
    // that Knock takes. The events at 0 and 1.0 sit on the clip's edges, where an event could
    // easily be lost or sent twice.
    d.events = {{0.0f, "Knock", "2"}, {0.5f, "Say", "creak"}, {1.0f, "DoorCloseEvent", ""}};
    Animation* door = MakeDoor({d});
    auto* receiver = door->gameObject().AddComponent<AnimClipReceiver>();
    door->Play("Open");
    Seconds(0.25);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Knock 2"}));
    Seconds(1.0); // past 0.5, the end (1.0) and the start of the next loop
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"Knock 2", "Say creak", "DoorCloseEvent", "Knock 2"}));

    // A clip that plays once passes its events once; a ping-pong passes them both ways.
    receiver->calls.clear();
    (*door)["Open"]->wrapMode = WrapMode::PingPong;
    // The clip is a quarter into its second loop here. Going back to 0 makes the start event due
    // again, which gives the first Knock below.
    door->Rewind("Open");
    // Out and back takes 2 s. The end event is sent once at the turn, not once for each direction,
    // and the run stops before 0.5 comes round a third time.
    Seconds(2.1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Knock 2", "Say creak", "DoorCloseEvent",
                                                         "Say creak", "Knock 2"}));
}

TEST_F(AnimationTest, CurvesDriveNumberFieldsAndChildrenByPath) {
    auto* lamp = GameObject::Create("Lamp");
    auto* bulb = GameObject::Create("Bulb");
    bulb->transform().SetParent(&lamp->transform());
    auto* receiver = bulb->AddComponent<AnimClipReceiver>();
    AnimationClipData d;
    d.name = "Flicker";
    d.wrapMode = WrapMode::ClampForever;
    // The path is relative to the object holding the Animation, and a property written as type and
    // field reaches a registered field. At 0.25 s the constant curve still gives its first key,
    // and the smooth one gives 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the rise.
    d.curves = {
        {"Bulb", "AnimClipReceiver.glow", CurveInterpolation::Linear, {{0, {0}}, {1, {2}}}},
        {"Bulb", "AnimClipReceiver.steps", CurveInterpolation::Linear, {{0, {0}}, {1, {10}}}},
        {"Bulb", "AnimClipReceiver.lit", CurveInterpolation::Constant, {{0, {0}}, {0.5f, {1}}}},
        {"Bulb", "localPosition", CurveInterpolation::Smooth, {{0, {0, 0, 0}}, {1, {0, 2, 0}}}},
    };
    auto* anim = lamp->AddComponent<Animation>();
    anim->animations = {d};
    anim->Play("Flicker");
    Seconds(0.25);
    EXPECT_NEAR(receiver->glow, 0.5f, 0.02f);
    EXPECT_EQ(receiver->steps, 3); // 2.5 rounded away from zero
    EXPECT_FALSE(receiver->lit);
    // Smooth eases in: a quarter of the way in time is less than a quarter of the way up.
    EXPECT_NEAR(bulb->transform().localPosition().y, 2 * 0.15625f, 0.02f);
    Seconds(0.5);
    EXPECT_TRUE(receiver->lit);
}

TEST_F(AnimationTest, ClipsComeFromSceneFilesInlineAndFromDataFiles) {
    // The data has no name and no length: the clip is later played under its file name, and it
    // ends at its last key, 0.5 s. The event lies exactly on that end and must still be sent.
    WriteAsset("animation/DoorClose.anim.json", R"({ "wrapMode": "Once",
        "curves": [ { "property": "localEulerAngles", "keys": [
            { "time": 0, "value": [0, 90, 0] }, { "time": 0.5, "value": [0, 0, 0] } ] } ],
        "events": [ { "time": 0.5, "functionName": "DoorCloseEvent" } ] })");
    // The door gets one clip by reference and one inline, hence the count of 2 below. The inline
    // clip sets no wrap mode and so takes the component's Once.
    const char* scene = R"({ "scene": "Hall", "objects": [
        { "name": "Door", "components": [
            { "type": "AnimClipReceiver" },
            { "type": "Animation", "clip": "Open", "wrapMode": "Once",
              "clips": [ "asset:animation/DoorClose.anim.json" ],
              "animations": [ { "name": "Open", "curves": [ { "property": "localEulerAngles",
                  "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 90, 0] } ] } ] } ] } ] } ] })";
    std::vector<std::string> errors;
    Scene* hall = World::Get().CreateScene("Hall", -1, "");
    ASSERT_TRUE(SceneLoader::LoadSceneText(scene, "Hall.json", *hall, errors))
        << (errors.empty() ? "" : errors[0]);
    World::Get().SetActiveScene(hall);
    World::Get().ActivateScene(*hall);
    auto* door = World::Get().FindPath("Door", false)->GetComponent<Animation>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetClipCount(), 2);
    Seconds(1.1); // played automatically
    EXPECT_NEAR(Yaw(*door), 90.0f, 0.1f);
    EXPECT_FALSE(door->isPlaying());
    door->Play("DoorClose");
    // Long enough to pass the end at 0.5 s. The opening clip has no events, so the single recorded
    // call comes from this one.
    Seconds(0.6);
    EXPECT_NEAR(Yaw(*door), 0.0f, 0.1f);
    EXPECT_EQ(door->GetComponent<AnimClipReceiver>()->calls,
              (std::vector<std::string>{"DoorCloseEvent"}));
}

TEST_F(AnimationTest, BadClipDataIsAnErrorNamingTheProblem) {
    struct Case {
        const char* file;
        const char* error;
    };
    // Each row should fail with a message containing the given text. Unknown fields count as
    // errors too, so a misspelt 'length' is reported and not ignored.
    const Case cases[] = {
        {R"({"curves":[{"property":"position","keys":[{"time":0,"value":[0,0,0]}]}]})",
         "unknown property"},
        {R"({"curves":[{"property":"localScale","keys":[{"time":0,"value":[1,1]}]}]})",
         "needs 3 values, has 2"},
        {R"({"curves":[{"property":"localScale","keys":[{"time":1,"value":[1,1,1]},{"time":0.5,"value":[1,1,1]}]}]})",
         "increasing time"},
        {R"({"curves":[{"property":"localScale","keys":[{"time":0,"value":[1,1,1]}]}]})",
         "has no length"},
        {R"({"length":1,"events":[{"time":2,"functionName":"X"}]})", "lies outside the clip"},
        {R"({"lenght":1})", "unknown field 'lenght'"},
        {R"({"length":1,)", "JSON syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteAsset("animation/Bad.anim.json", c.file);
        // The cases all write to the same path, so loaded assets are dropped before the changed
        // file is read.
        Assets::Clear();
        std::string error;
        // A failed load returns null and fills in the message, which has to name both the problem
        // and the file.
        EXPECT_EQ(Assets::Load<AnimationClip>("animation/Bad.anim.json", error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("Bad.anim.json"), std::string::npos) << error;
    }
}

TEST_F(AnimationTest, UnknownClipNamesWarnAndDoNothing) {
    Animation* door = MakeDoor({DoorOpen()}, "Cellar");
    LogCapture log;
    EXPECT_FALSE(door->Play("Opne"));
    EXPECT_FALSE(door->IsPlaying("Opne"));
    door->CrossFade("Shut");
    EXPECT_EQ(door->GetState("Shut"), nullptr);
    EXPECT_FALSE(door->Play()); // no default clip
    EXPECT_FALSE(door->isPlaying());
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "Animation on 'Cellar': Play: clip 'Opne' does not exist"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "CrossFade: clip 'Shut' does not exist"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no default clip"));
    // A curve whose part is missing warns once, and the rest of the clip still plays.
    AnimationClipData d = DoorOpen(WrapMode::Loop);
    d.curves.push_back(
        {"Frame/Hinge", "localPosition", CurveInterpolation::Linear, {{0, {0, 0, 0}}}});
    // The list is replaced on a component that has already been used, and Play must find the new
    // clip.
    door->animations = {d};
    // Drops the earlier warnings, so the count below covers this playback alone.
    log.Clear();
    door->Play("Open");
    Seconds(0.5);
    EXPECT_NEAR(Yaw(*door), 45.0f, 0.2f);
    int warnings = 0;
    // Adds one for a line that mentions the path. Half a second is 30 frames, so a warning
    // repeated on each frame would show up as about 30.
    for (auto& line : log.Lines())
        warnings += line.text.find("'Frame/Hinge'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

} // namespace
