// The Animator on real objects with a controller loaded from a data file: transitions on
// parameters (a trigger consumed by the transition it fires), blends, exit times, state events
// called by name, layer weights, root motion, and names that do not exist.
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A zombie controller is written out as a JSON asset, loaded and run by an Animator, and the tests
// check which state it is in, what it calls and how far it moves. Parameters set by a test are
// looked at by transitions when a frame runs, so most checks follow Frames or Seconds, while Play
// and CrossFade show at once. State events and animator callbacks reach small recording components
// through their registered names. Expected values come from the lengths, durations, thresholds and
// speeds in this text, so changing a number here changes the tests.
const char* kZombie = R"({
  "parameters": [
    { "name": "isWalking", "type": "Bool" },
    { "name": "Angle", "type": "Float" },
    { "name": "Turn", "type": "Trigger" },
    { "name": "Hits", "type": "Int" },
    { "name": "Pace", "type": "Float", "defaultFloat": 1 }
  ],
  "layers": [
    { "name": "Base Layer", "defaultState": "Idle", "iKPass": true,
      "states": [
        { "name": "Idle", "length": 2, "loop": true },
        { "name": "Walk", "length": 1, "loop": true, "rootMotionSpeed": 1.5, "speedParameter": "Pace",
          "events": [ { "time": 0.25, "functionName": "Footstep", "parameter": "left" },
                      { "time": 0.75, "functionName": "Footstep", "parameter": "right" } ] },
        { "name": "TurnRight", "length": 0.5, "tag": "Turning" },
        { "name": "TurnLeft", "length": 0.5, "tag": "Turning" },
        { "name": "Attack", "length": 1, "events": [ { "time": 0.5, "functionName": "AttackPlayer" } ] },
        { "name": "Stagger", "length": 0.4 }
      ],
      "transitions": [
        { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "isWalking", "mode": "If" } ] },
        { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "isWalking", "mode": "IfNot" } ],
          "duration": 0 },
        { "from": "Any State", "to": "TurnRight", "duration": 0,
          "conditions": [ { "parameter": "Turn", "mode": "If" },
                          { "parameter": "Angle", "mode": "Greater", "threshold": 0 } ] },
        { "from": "Any State", "to": "TurnLeft", "duration": 0,
          "conditions": [ { "parameter": "Turn", "mode": "If" },
                          { "parameter": "Angle", "mode": "Less", "threshold": 0 } ] },
        { "from": "TurnRight", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0 },
        { "from": "TurnLeft", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0 },
        { "from": "Idle", "to": "Stagger", "duration": 0,
          "conditions": [ { "parameter": "Hits", "mode": "Equals", "threshold": 2 } ] },
        { "from": "Stagger", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0 }
      ] },
    { "name": "Arms Layer", "defaultWeight": 0.25, "states": [ { "name": "Hold", "length": 1, "loop": true } ] }
  ] })";

// Receives the state events and records them in order, text argument included, so a test can
// compare the exact sequence.
class AnimZombieBrain : public Behaviour {
    CORNER_COMPONENT(AnimZombieBrain, Behaviour)
public:
    std::vector<std::string> calls;
    void Footstep(const std::string& foot) { calls.push_back("Footstep " + foot); }
    void AttackPlayer() { calls.push_back("AttackPlayer"); }
};
// The strings must match the functionName entries in the controller, since that is how an event
// finds its method.
CORNER_REGISTER(AnimZombieBrain) {
    t.Method("Footstep", &AnimZombieBrain::Footstep);
    t.Method("AttackPlayer", &AnimZombieBrain::AttackPlayer);
}

// Takes the root motion itself, as a component with OnAnimatorMove does.
class AnimRootMover : public Behaviour {
    CORNER_COMPONENT(AnimRootMover, Behaviour)
public:
    // Counts calls; with one call in a frame it equals the number of frames run.
    int moves = 0;
    // Keeps the layer index of each call, so both the number of calls and the layer asking can be
    // checked.
    std::vector<int> ikLayers;
    void OnAnimatorMove() { ++moves; }
    void OnAnimatorIK(int layer) { ikLayers.push_back(layer); }
};
// The Animator finds these callbacks by name. Having OnAnimatorMove on the object is what hands
// root motion over to the component.
CORNER_REGISTER(AnimRootMover) {
    t.Method("OnAnimatorMove", &AnimRootMover::OnAnimatorMove);
    t.Method("OnAnimatorIK", &AnimRootMover::OnAnimatorIK);
}

class AnimatorTest : public corner::test::EngineFixture {
protected:
    // Loads the controller through the asset system, so the JSON reader is exercised by each test
    // that calls this. The null check is an EXPECT because an ASSERT cannot be used in a function
    // that returns a value.
    Animator* MakeZombie(const char* name = "Zombie") {
        WriteAsset("animation/Zombie.controller.json", kZombie);
        std::string error;
        auto* controller =
            Assets::Load<AnimatorController>("animation/Zombie.controller.json", error);
        EXPECT_NE(controller, nullptr) << error;
        auto* go = GameObject::Create(name);
        brain_ = go->AddComponent<AnimZombieBrain>();
        auto* animator = go->AddComponent<Animator>();
        animator->controller = controller;
        return animator;
    }
    // During a blend this is still the state being left; the destination becomes current when the
    // blend ends.
    static std::string State(const Animator& a, int layer = 0) {
        return a.GetCurrentAnimatorStateInfo(layer).name;
    }
    // Set by MakeZombie to the brain of the zombie it made last. The game object owns it.
    AnimZombieBrain* brain_ = nullptr;
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsUsedUp) {
    Animator* a = MakeZombie();
    // Both turns start from Any State on the same trigger, and the sign of Angle picks between
    // them: 30 is above 0, so TurnRight.
    a->SetFloat("Angle", 30);
    a->SetTrigger("Turn");
    EXPECT_TRUE(a->GetBool("Turn"));
    // One frame is enough because the turn transitions have a duration of 0.
    Frames(1);
    EXPECT_EQ(State(*a), "TurnRight");
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsTag("Turning"));
    EXPECT_FALSE(a->GetBool("Turn")); // consumed
    // TurnRight is 0.5 s long and an exit time of 1 means its full length, so the return to Idle
    // falls due here.
    Seconds(0.5);
    EXPECT_EQ(State(*a), "Idle"); // the turn played out (exit time 1)
    Seconds(1.0);
    EXPECT_EQ(State(*a), "Idle"); // and does not fire again

    // A trigger that no transition can use yet waits; ResetTrigger clears it.
    a->SetFloat("Angle", 0);
    // Greater and Less are both strict, so an angle of exactly 0 satisfies neither turn and the
    // trigger stays set.
    a->SetTrigger("Turn");
    Frames(5);
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_TRUE(a->GetBool("Turn"));
    // Now the Less condition holds, and the trigger set earlier fires without being set again.
    a->SetFloat("Angle", -10);
    Frames(1);
    EXPECT_EQ(State(*a), "TurnLeft");
    Seconds(0.6);
    a->SetTrigger("Turn");
    // The angle is still -10, so without the reset this trigger would start another left turn in
    // the next frame.
    a->ResetTrigger("Turn");
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");
}

TEST_F(AnimatorTest, ConditionsOnEachParameterKind) {
    Animator* a = MakeZombie();
    a->SetInteger("Hits", 1);
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");
    a->SetInteger("Hits", 2); // Equals 2
    Frames(1);
    EXPECT_EQ(State(*a), "Stagger");
    // Has to happen before Stagger ends. With Hits still at 2, the return to Idle would lead
    // straight into Stagger again.
    a->SetInteger("Hits", 0);
    Seconds(0.5);
    EXPECT_EQ(State(*a), "Idle");
    a->SetBool("isWalking", true); // If
    // This transition gives no duration and blends over the default 0.25 s, so Walk is current
    // only after that. The way back sets 0 and needs a single frame.
    Seconds(0.3);
    EXPECT_EQ(State(*a), "Walk");
    a->SetBool("isWalking", false); // IfNot
    Frames(1);
    EXPECT_EQ(State(*a), "Idle");
}

TEST_F(AnimatorTest, TransitionsBlendOverTheirDuration) {
    Animator* a = MakeZombie();
    a->SetBool("isWalking", true);
    Frames(1);
    ASSERT_TRUE(a->IsInTransition(0));
    // While blending, the current state is the source, and the destination is reported as the next
    // state.
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Base Layer.Walk"));
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).duration, 0.25f);
    Seconds(0.1);
    // 0.1 s of a 0.25 s blend is 0.4. One frame is about 0.067 of the blend, so the tolerance
    // allows less than a frame of error.
    EXPECT_NEAR(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.4f, 0.05f);
    Seconds(0.2);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(State(*a), "Walk");
    // A hash of 0 means that there is no next state.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).shortNameHash, 0);
    // The destination kept its own time through the blend.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 0.02f);
}

TEST_F(AnimatorTest, StateInfoReportsLengthAndNormalizedTime) {
    Animator* a = MakeZombie();
    a->SetBool("isWalking", true); // or Walk goes straight back to Idle
    a->Play("Walk");
    // Walk names Pace as its speed parameter, so 2 plays the one-second clip in half a second.
    a->SetFloat("Pace", 2);
    Seconds(1.25);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Walk"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Walk"));
    EXPECT_FLOAT_EQ(info.length, 0.5f); // one second of clip at twice the speed
    // Normalized time keeps counting across loops: 1.25 s over a length of 0.5 s is two and a half
    // passes, not 0.5.
    EXPECT_NEAR(info.normalizedTime, 2.5f, 0.03f);
    EXPECT_TRUE(info.loop);
    a->speed = 0; // the animator's own speed pauses every layer
    Seconds(0.5);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 0.03f);

    // The last argument is the normalized time to start from. The state changes immediately, even
    // with the animator paused by a speed of 0.
    a->Play("Attack", 0, 0.25f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    a->Play("Attack"); // already there: keeps its time
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
    // The blend is also reported before any frame has run, with the duration given here and not
    // the default.
    a->CrossFade("Idle", 0.5f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).duration, 0.5f);
}

TEST_F(AnimatorTest, StateEventsCallMethodsByName) {
    Animator* a = MakeZombie();
    a->Play("Attack");
    // The event sits at 0.5 of a one-second state, so 0.4 s stops short of it and the next 0.2 s
    // passes it.
    Seconds(0.4);
    EXPECT_TRUE(brain_->calls.empty());
    Seconds(0.2);
    EXPECT_EQ(brain_->calls, (std::vector<std::string>{"AttackPlayer"}));
    // No transition leads out of Attack, so the zombie is still in that state long after its end.
    Seconds(2.0); // a state that does not loop passes its events once
    EXPECT_EQ(brain_->calls.size(), 1u);

    // A looping state sends its events every loop, with their text argument.
    brain_->calls.clear();
    // Without this, the transition back to Idle would end Walk in the next frame.
    a->SetBool("isWalking", true);
    a->Play("Walk");
    // Steps fall at 0.25, 0.75 and 1.25 s; the fourth, at 1.75, is not reached.
    Seconds(1.5);
    EXPECT_EQ(brain_->calls,
              (std::vector<std::string>{"Footstep left", "Footstep right", "Footstep left"}));
}

TEST_F(AnimatorTest, LayerWeightsStartFromTheControllerAndStayInRange) {
    Animator* a = MakeZombie();
    EXPECT_EQ(a->layerCount(), 2);
    const int arms = a->GetLayerIndex("Arms Layer");
    ASSERT_EQ(arms, 1);
    EXPECT_EQ(a->GetLayerName(arms), "Arms Layer");
    EXPECT_FLOAT_EQ(a->GetLayerWeight(arms), 0.25f);
    // This layer names no default state, and it starts in the one state it has.
    EXPECT_EQ(State(*a, arms), "Hold");
    a->SetLayerWeight(arms, 0.7f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(arms), 0.7f);
    // Weights outside 0 to 1 are clamped, not refused: 3 becomes 1, and -1 becomes 0.
    a->SetLayerWeight(arms, 3.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(arms), 1.0f);
    a->SetLayerWeight(arms, -1.0f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(arms), 0.0f);
    a->SetLayerWeight(0, 0.3f); // the base layer always plays in full
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);
    // The arms layer still has the weight 0 set above, yet its time moves on: half of the
    // one-second Hold.
    Seconds(0.5);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(arms).normalizedTime, 0.5f, 0.02f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectUnlessAComponentTakesIt) {
    Animator* a = MakeZombie();
    a->transform().SetRotation(Quaternion::Euler(0, 90, 0)); // facing +X
    a->applyRootMotion = true;
    a->SetBool("isWalking", true);
    a->Play("Walk");
    Seconds(1.0);
    // Walk moves 1.5 units a second along the object's forward axis. With the object turned to
    // face +X, the distance shows in x, and any z would mean that the rotation was ignored.
    EXPECT_NEAR(a->transform().position().x, 1.5f, 0.03f);
    EXPECT_NEAR(a->velocity().x, 1.5f, 1e-3f);
    EXPECT_NEAR(a->transform().position().z, 0.0f, 1e-4f);

    // Added while the animator is already running, which must notice the new callbacks.
    auto* mover = a->gameObject().AddComponent<AnimRootMover>();
    const Vector3 before = a->transform().position();
    Seconds(0.5);
    EXPECT_EQ(a->transform().position(), before);
    // Half a second at 60 frames a second.
    EXPECT_EQ(mover->moves, 30);
    // The animator's root position is one frame of walking ahead, 1.5 / 60 = 0.025. It does not
    // build up over the 30 frames because the component never moves the object, so each step
    // starts from the same place.
    EXPECT_NEAR(a->rootPosition().x - before.x, 1.5f / 60.0f, 1e-4f);
    // The base layer alone has iKPass set. If the arms layer asked as well, there would be 60
    // calls.
    EXPECT_EQ(mover->ikLayers.size(), 30u); // only the base layer asks for IK
    EXPECT_EQ(mover->ikLayers.front(), 0);
}

TEST_F(AnimatorTest, ReenablingStartsOverUnlessToldToKeepTheState) {
    Animator* a = MakeZombie();
    a->SetBool("isWalking", true);
    Seconds(0.5);
    ASSERT_EQ(State(*a), "Walk");
    // Switching the object off and on, with no frame between, resets both the state and the
    // parameters.
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_FALSE(a->GetBool("isWalking"));

    a->keepAnimatorStateOnDisable = true;
    // The parameter was reset along with the state, so it has to be set again.
    a->SetBool("isWalking", true);
    Seconds(0.5);
    // Disables the component this time, not the whole object; with the flag set, Walk survives.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(State(*a), "Walk");
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    Animator* a = MakeZombie("Walker");
    LogCapture log;
    a->SetBool("isWalkin", true);
    // The same mistake is made twice on purpose; the count further down expects one warning.
    a->SetBool("isWalkin", true);
    // The parameter exists but is a Bool. The call must leave its value alone, as the GetBool
    // check below confirms.
    a->SetFloat("isWalking", 1.0f);
    a->Play("Runn");
    // Walk is a state of the base layer, not of layer 1, so the search must not spill over into
    // other layers.
    a->Play("Walk", 1);
    // A layer that does not exist gives an empty info, and an unknown layer name gives the index
    // -1.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(3).name, "");
    EXPECT_EQ(a->GetLayerIndex("Legs"), -1);
    a->SetLayerWeight(7, 1.0f);
    Frames(2);
    EXPECT_EQ(State(*a), "Idle");
    EXPECT_FALSE(a->GetBool("isWalking"));
    const char* expected[] = {
        "Animator on 'Walker': parameter 'isWalkin' does not exist",
        "parameter 'isWalking' is a Bool, not a Float",
        "Play: state 'Runn' does not exist",
        "Play: state 'Walk' does not exist in layer 'Arms Layer'",
        "GetCurrentAnimatorStateInfo: layer 3 does not exist",
        "layer 'Legs' does not exist",
        "SetLayerWeight: layer 7 does not exist",
    };
    for (const char* text : expected)
        EXPECT_TRUE(log.Contains(LogType::Warning, text)) << text;
    int repeats = 0;
    for (auto& line : log.Lines())
        repeats += line.text.find("'isWalkin'") != std::string::npos;
    EXPECT_EQ(repeats, 1);

    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Turn");
    // Steps the animator by hand, showing that with no controller it warns and carries on.
    bare->Advance(0.1f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Animator on 'Bare': no controller is set"));
}

TEST_F(AnimatorTest, ControllerFromASceneFile) {
    WriteAsset("animation/Zombie.controller.json", kZombie);
    const char* scene = R"({ "scene": "Crypt", "objects": [
        { "name": "Zombie", "components": [
            { "type": "AnimZombieBrain" },
            { "type": "Animator", "controller": "asset:animation/Zombie.controller.json",
              "applyRootMotion": true, "speed": 2 } ] } ] })";
    std::vector<std::string> errors;
    Scene* crypt = World::Get().CreateScene("Crypt", -1, "");
    ASSERT_TRUE(SceneLoader::LoadSceneText(scene, "Crypt.json", *crypt, errors))
        << (errors.empty() ? "" : errors[0]);
    World::Get().SetActiveScene(crypt);
    World::Get().ActivateScene(*crypt);
    auto* a = World::Get().FindPath("Zombie", false)->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    a->SetBool("isWalking", true);
    // Starts Walk directly, so the whole second counts as walking and no blend from Idle cuts the
    // distance short.
    a->Play("Walk");
    Seconds(1.0);
    // The object is not rotated, so forward is +Z. The animator's speed scales root motion as
    // well: 1.5 * 2 over one second is 3.
    EXPECT_NEAR(a->transform().position().z, 3.0f, 0.06f); // 1.5 m/s at speed 2
}

TEST_F(AnimatorTest, BadControllersAreErrorsNamingTheFileAndTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row gives a controller and a part of the message expected for it. The last has an
    // unknown parameter type as well as no layers, and the type is what must be reported.
    const Case cases[] = {
        {R"({"layers":[]})", "at least one layer"},
        {R"({"layers":[{"states":[{"name":"A","length":0}]}]})", "length 0 must be above 0"},
        {R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"B","hasExitTime":true}]}]})",
         "'B' is not a state"},
        {R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"A"}]}]})",
         "needs conditions or an exit time"},
        {R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"A","to":"A","conditions":[{"parameter":"x"}]}]}]})",
         "parameter 'x' does not exist"},
        {R"({"parameters":[{"name":"f","type":"Float"}],"layers":[{"states":[{"name":"A"}],
            "transitions":[{"from":"A","to":"A","conditions":[{"parameter":"f","mode":"If"}]}]}]})",
         "cannot use this mode"},
        {R"({"layers":[{"states":[{"name":"A"}],"transitions":[{"from":"Any State","to":"A","hasExitTime":true}]}]})",
         "Any State have no exit time"},
        {R"({"layers":[{"defaultState":"Z","states":[{"name":"A"}]}]})", "defaultState 'Z'"},
        {R"({"parameters":[{"name":"p","type":"Colour"}],"layers":[]})", "Colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        WriteAsset("animation/Bad.controller.json", c.json);
        std::string error;
        EXPECT_EQ(Assets::Load<AnimatorController>("animation/Bad.controller.json", error),
                  nullptr);
        // The message has to name the problem and also the file, so that the mistake can be found
        // among many assets.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("Bad.controller.json"), std::string::npos) << error;
    }
}

} // namespace
