// Scene singletons, the main camera lookup and the script registry in a live scene.
#include <gtest/gtest.h>

#include "kit/config/InputController.h"
#include "kit/core/ScriptManager.h"
#include "kit/core/Singleton.h"
#include "kit/core/Tools.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"
#include "tests/support/EngineFixture.h"

namespace kittest {

// A component type of its own for these tests, so the singleton lookup is instantiated for a class
// whose instances only the tests create.
class SingleThing : public engine::Behaviour, public Corvane::Singleton<SingleThing> {
    CORNER_COMPONENT(SingleThing, engine::Behaviour)
};
CORNER_REGISTER(SingleThing) {}

} // namespace kittest

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogType;
using kittest::SingleThing;

class SingletonTest : public corner::test::EngineFixture {};

TEST_F(SingletonTest, FindsTheInstanceReportsAMissingOneOnceAndFindsTheNextScenesAfterDestroy) {
    LogCapture log;
    // The capture is open before the first lookup, so it sees both misses: two null results, one
    // error.
    EXPECT_EQ(SingleThing::Instance(), nullptr);
    EXPECT_EQ(SingleThing::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1) << "a missing instance is reported once";
    EXPECT_TRUE(log.Contains(LogType::Error, "specified Singleton does not found!"));

    auto* first = GameObject::Create("A")->AddComponent<SingleThing>();
    EXPECT_EQ(SingleThing::Instance(), first);
    EXPECT_TRUE(SingleThing::IsInitialized());
    engine::Destroy(&first->gameObject());
    // The destroyed object needs this frame to leave the scene; after it the lookup must have let
    // go of the first instance, or the next scene's would never be found.
    Frames(1);
    EXPECT_FALSE(SingleThing::IsInitialized());
    auto* second = GameObject::Create("B")->AddComponent<SingleThing>();
    EXPECT_EQ(SingleThing::Instance(), second);
}

TEST_F(SingletonTest, TwoInstancesAreAnErrorAndTheFirstIsTaken) {
    auto* first = GameObject::Create("A")->AddComponent<SingleThing>();
    GameObject::Create("B")->AddComponent<SingleThing>();
    // Opened after both objects exist, so the error checked below has to come from the lookup and
    // not from adding the second component.
    LogCapture log;
    EXPECT_EQ(SingleThing::Instance(), first);
    EXPECT_TRUE(log.Contains(LogType::Error, "there should never be more than 1 singleton!"));
}

TEST_F(SingletonTest, MainCameraTakesTheFirstOfTwoTaggedCamerasAndSaysSoOnce) {
    EXPECT_EQ(Corvane::Utility::Tools::MainCamera(), nullptr);
    auto* a = GameObject::Create("CamA");
    a->SetTag("MainCamera");
    auto* camA = a->AddComponent<engine::Camera>();
    // This camera has no tag, so the lookup has to pass over it.
    GameObject::Create("Other")->AddComponent<engine::Camera>();
    EXPECT_EQ(Corvane::Utility::Tools::MainCamera(), camA);
    auto* b = GameObject::Create("CamB");
    b->SetTag("MainCamera");
    b->AddComponent<engine::Camera>();
    // Capturing starts once the second tagged camera is there, so the count of 1 covers two
    // lookups that both meet the duplicate.
    LogCapture log;
    EXPECT_EQ(Corvane::Utility::Tools::MainCamera(), camA);
    EXPECT_EQ(Corvane::Utility::Tools::MainCamera(), camA);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(SingletonTest, ScriptManagerHandsOutWhatItHoldsAndNothingElse) {
    auto* kit = GameObject::Create("GAMEMANAGER");
    auto* input = kit->AddComponent<Corvane::Configuration::InputController>();
    auto* holder = GameObject::Create("CameraHolder");
    // The holder stays inactive while its field is filled, so the registry wakes with the
    // controller already assigned.
    holder->SetActive(false);
    auto* scripts = holder->AddComponent<Corvane::ScriptManager>();
    scripts->m_InputController = input;
    holder->SetActive(true);
    EXPECT_EQ(scripts->GetScript<Corvane::Configuration::InputController>(), input);
    // No camera was given to the registry, so asking for that type yields null.
    EXPECT_EQ(scripts->GetScript<engine::Camera>(), nullptr);
    EXPECT_EQ(Corvane::ScriptManager::Instance(), scripts);
}

} // namespace
