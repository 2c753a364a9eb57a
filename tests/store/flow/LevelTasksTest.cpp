// The level-task layer: the manager's timed steps and flags, task lists that run to their end,
// and trigger volumes the player walks into.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/object/Reflect.h"
#include "store/flow/LevelManager.h"
#include "store/flow/TaskHandeler.h"
#include "store/flow/TaskTriger.h"
#include "tests/store/flow/FlowFixture.h"

namespace corner::test {

// Counts the calls a scene event makes to it.
class EventProbe : public engine::Behaviour {
    CORNER_COMPONENT(EventProbe, engine::Behaviour)
public:
    std::vector<double> calls; // game time of each call
    void Hit() { calls.push_back(engine::Time::timeAsDouble()); }
};

// Scene events look their method up by name, so this string has to match the one used in EventTo.
CORNER_REGISTER(EventProbe) { t.Method("Hit", &EventProbe::Hit); }

} // namespace corner::test

namespace {

using corner::test::EventProbe;
using engine::GameObject;
using engine::Vector3;

// Builds a LevelManager whose players, screen UI and task button all start hidden, so that each
// step that shows one of them can be seen. Timed steps are checked just before and just after they
// fall due, and events are followed through probes.
class LevelTasksTest : public corner::test::FlowFixture {
protected:
    store::LevelManager* MakeManager(int players = 2) {
        screenUi = GameObject::Create("ScreenUi");
        screenUi->SetActive(false);
        taskText = corner::test::MakeText("TaskText");
        button = GameObject::Create("TaskButton");
        button->SetActive(false);
        auto* m = GameObject::Create("LevelManager")->AddComponent<store::LevelManager>();
        m->screenUi = screenUi;
        m->taskDisc = taskText;
        m->TaskButton = button;
        for (int i = 0; i < players; ++i) {
            auto* p = GameObject::Create("Player" + std::to_string(i));
            p->SetActive(false);
            m->player.push_back(p);
        }
        return m;
    }
    engine::SceneEvent EventTo(EventProbe* probe) {
        engine::SceneEvent e;
        // The entry holds the target, the registered method name and no arguments.
        e.persistent.push_back({probe, "Hit", {}});
        return e;
    }
    GameObject* screenUi = nullptr;
    GameObject* button = nullptr;
    corner::test::FlowTestText* taskText = nullptr;
};

TEST_F(LevelTasksTest, EveryScoreTextShowsTheTotalCoinsEarned) {
    auto* m = MakeManager();
    for (int i = 0; i < 3; ++i)
        m->scoreText.push_back(corner::test::MakeText("Score"));
    Frames(1);
    for (auto& t : m->scoreText)
        EXPECT_EQ(store::GetText(t), "0");
    // Written straight to the preferences, so the texts still show "0" until RewadedVideoSuccess
    // refreshes them, which it does without a frame in between.
    prefs().SetInt("TotalCoinsEarned", 120);
    m->RewadedVideoSuccess();
    for (auto& t : m->scoreText)
        EXPECT_EQ(store::GetText(t), "120");
}

TEST_F(LevelTasksTest, ATaskPressFiresTheFirstEventAtOnceAndTheSecondAfterItsDelay) {
    auto* m = MakeManager();
    auto* first = GameObject::Create("First")->AddComponent<EventProbe>();
    auto* second = GameObject::Create("Second")->AddComponent<EventProbe>();
    Frames(1);
    // Enabling only stores the two events with their delays, 0 and 2 s, and shows the button.
    // Nothing fires until the press.
    m->TaskButtonEnable(0, EventTo(first), 2, EventTo(second));
    EXPECT_TRUE(button->activeSelf());
    engine::LogCapture log;
    double pressed = engine::Time::timeAsDouble();
    m->TaskButtonPress();
    EXPECT_TRUE(log.Contains("TaskButtonPress"));
    EXPECT_EQ(first->calls.size(), 1u);
    EXPECT_TRUE(second->calls.empty());
    Seconds(1.9);
    EXPECT_TRUE(second->calls.empty());
    Seconds(0.2);
    ASSERT_EQ(second->calls.size(), 1u);
    // The tolerance is a little over one frame (1/60 s, about 0.017), since a timed step can only
    // run on a frame.
    EXPECT_NEAR(second->calls[0] - pressed, 2.0, 0.02);
}

TEST_F(LevelTasksTest, WatchAndWinWorksOnceEveryFourSeconds) {
    auto* m = MakeManager();
    Frames(1);
    m->WatchAndWin();
    EXPECT_FALSE(m->rewadedVideoFlag);
    Seconds(2);
    m->WatchAndWin(); // no effect: no second reset is scheduled
    // 4.1 s after the first press but only 2.1 s after the ignored one: the flag comes back by the
    // first press's reset, and the second press has not pushed it back.
    Seconds(2.1);
    EXPECT_TRUE(m->rewadedVideoFlag);
    m->WatchAndWin();
    EXPECT_FALSE(m->rewadedVideoFlag);
}

TEST_F(LevelTasksTest, PlayerEnableLogsTheCameraSettingAndShowsThePlayerAfterTheDelay) {
    auto* m = MakeManager();
    Frames(1);
    struct Case {
        int number;
        const char* line;
    } cases[] = {{0, "Mother camera setting chnage"}, {1, "Kids camera setting chnage"}};
    for (const Case& c : cases) {
        // A capture of its own for each pass, so a line logged for one player cannot pass for the
        // other's.
        engine::LogCapture log;
        m->playerNumber = c.number;
        m->PlayerEnable(1);
        EXPECT_TRUE(log.Contains(c.line));
        // The log line comes at once, but the player stays hidden until the delay of 1 s is over.
        EXPECT_FALSE(m->player[c.number]->activeSelf());
        Seconds(1.05);
        EXPECT_TRUE(m->player[c.number]->activeSelf());
    }
    // A number outside the list is skipped with a warning.
    engine::LogCapture log;
    m->playerNumber = 7;
    m->PlayerEnable(0);
    m->PlayerDisable(0);
    // Gives the steps with delay 0 a frame to run before the log is checked.
    Frames(1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "playerNumber 7"));
}

TEST_F(LevelTasksTest, ATaskListRunsInOrderAndStopsAfterTheLastTask) {
    auto* m = MakeManager();
    auto* spawn = GameObject::Create("Spawn");
    spawn->transform().SetPosition({4, 0, 2});
    auto* handler = GameObject::Create("Tasks")->AddComponent<store::TaskHandeler>();
    handler->delay = 1;
    // Differs from the manager's starting number 0, so the checks below can tell which player each
    // step moved.
    handler->playerNumber = 1;
    handler->playerSpawn = &spawn->transform();
    auto* standHere = GameObject::Create("StandHere");
    standHere->transform().SetPosition({-3, 0, 0});
    for (int i = 0; i < 2; ++i) {
        auto* group = GameObject::Create("Group" + std::to_string(i));
        group->SetActive(false);
        handler->levelTask.push_back(
            {"Task " + std::to_string(i), group, i == 0 ? &standHere->transform() : nullptr});
    }
    // The handler's own delay is 1 s: nothing shows at 0.9 s, and the first task is there at 1.1
    // s.
    Seconds(0.9);
    EXPECT_TRUE(taskText->text.empty());
    Seconds(0.2);
    // The spawn moved the player the manager had (number 0), then the handler's number took over.
    EXPECT_NEAR(m->player[0]->transform().position().x, 4, 1e-5);
    EXPECT_EQ(m->playerNumber, 1);
    EXPECT_TRUE(screenUi->activeSelf());
    EXPECT_EQ(taskText->text, "Task 0");
    EXPECT_TRUE(handler->levelTask[0].Tasks->activeSelf());

    // The 1 is a delay in seconds, not a task number: the same call is made three times below and
    // moves on by one each time, from Task 0 to Task 1, then to the end, then past it.
    handler->StartNewTask(1);
    // Player 1 is the one placed at the first task's point, because the handler's number has
    // replaced the manager's by now.
    EXPECT_NEAR(m->player[1]->transform().position().x, -3, 1e-5);
    EXPECT_FALSE(handler->levelTask[0].Tasks->activeSelf());
    EXPECT_TRUE(handler->levelTask[1].Tasks->activeSelf()); // at once
    EXPECT_FALSE(screenUi->activeSelf());
    // The groups swap at once, but the text keeps the old task, with the screen UI hidden, until
    // the delay has passed.
    EXPECT_EQ(taskText->text, "Task 0");
    Seconds(1.05);
    EXPECT_EQ(taskText->text, "Task 1");
    EXPECT_TRUE(screenUi->activeSelf());

    handler->StartNewTask(1); // the last one ends: its group goes, nothing follows
    EXPECT_FALSE(handler->levelTask[1].Tasks->activeSelf());
    // Opened after the call that ended the list, so the warning can only come from the call beyond
    // it.
    engine::LogCapture log;
    handler->StartNewTask(1);
    Seconds(1.1);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "outside the 2 tasks"));
    EXPECT_EQ(taskText->text, "Task 1");
}

TEST_F(LevelTasksTest, WithoutAManagerTaskStepsAreSkippedWithAWarning) {
    auto* handler = GameObject::Create("Tasks")->AddComponent<store::TaskHandeler>();
    // The task has neither a group nor a place to stand, so the handler meets empty links as well
    // as the absent manager.
    handler->levelTask.push_back({"Only", nullptr, nullptr});
    engine::LogCapture log;
    Frames(2);
    handler->StartNewTask(0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no LevelManager"));
}

// Adds a trigger volume and a walking player to the level fixture. MakeTrigger makes no manager; a
// test that needs one calls MakeManager itself.
class TaskTrigerTest : public LevelTasksTest {
protected:
    // A trigger box at the origin and the player's capsule 3 away, walked in by teleport.
    store::TaskTriger* MakeTrigger() {
        auto* volume = GameObject::Create("Volume");
        volume->AddComponent<engine::BoxCollider>()->isTrigger = true;
        // At this scale the box reaches from -1 to 1 on each axis, so the walker at z = -4 starts
        // 3 units from its face.
        volume->transform().SetLocalScale({2, 2, 2});
        walker = GameObject::Create("Walker");
        walker->SetTag("Player");
        walker->transform().SetPosition({0, 0, -4});
        walker->AddComponent<engine::CharacterController>();
        return volume->AddComponent<store::TaskTriger>();
    }
    // The position is set directly, so the message tells the walker's components that it jumped.
    // The three frames give the trigger time to notice the entry or the exit.
    void Walk(const Vector3& to) {
        walker->transform().SetPosition(to);
        walker->SendMessage("OnTeleported");
        Frames(3);
    }
    GameObject* walker = nullptr;
};

TEST_F(TaskTrigerTest, TheLevelEndShowsTheLastCutSceneAtOnce) {
    auto* trigger = MakeTrigger();
    trigger->levelComplet = true;
    // Walk runs only three frames, about 0.05 s, so a cut scene that waited for these 3 s would
    // still be hidden at the check.
    trigger->delay1 = 3;
    auto* cut = GameObject::Create("LastCutScene");
    cut->SetActive(false);
    trigger->LastCutScene = cut;
    Frames(2);
    Walk({0, 0, 0});
    EXPECT_TRUE(cut->activeSelf());
}

TEST_F(TaskTrigerTest, ThePlayerWalkingInPressesTheTaskAndLeavingHidesTheButton) {
    auto* m = MakeManager();
    auto* first = GameObject::Create("First")->AddComponent<EventProbe>();
    auto* second = GameObject::Create("Second")->AddComponent<EventProbe>();
    auto* trigger = MakeTrigger();
    trigger->delay2 = 1;
    trigger->trigerEvent1 = EventTo(first);
    trigger->trigerEvent2 = EventTo(second);
    // Shown by hand, because otherwise it would be hidden from the start and the check after
    // leaving would prove nothing.
    button->SetActive(true);
    Frames(2);
    Walk({0, 0, 0});
    EXPECT_EQ(first->calls.size(), 1u);
    // On entry the trigger hands its own delay2 to the manager, which then times the second event.
    EXPECT_FLOAT_EQ(m->TaskDelay2, 1);
    Seconds(1.1);
    EXPECT_EQ(second->calls.size(), 1u);
    Walk({0, 0, -4});
    EXPECT_FALSE(button->activeSelf());

    // Someone else, or a button-enabling volume, presses nothing.
    trigger->isButtonEnabler = true;
    // The walker has left the volume before, so this is a new entry; the count staying at 1 shows
    // that the changed flag held the press back.
    Walk({0, 0, 0});
    EXPECT_EQ(first->calls.size(), 1u);
}

TEST_F(TaskTrigerTest, ADestroyedManagerIsSkippedWithAWarning) {
    auto* m = MakeManager();
    MakeTrigger();
    // The trigger starts while the manager still exists, so it has to notice the loss when it is
    // entered, not only at its start.
    Frames(2);
    engine::Destroy(&m->gameObject());
    Frames(1);
    // The capture begins after the manager has gone, so the warning checked below comes from
    // walking in.
    engine::LogCapture log;
    Walk({0, 0, 0});
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no LevelManager"));
}

} // namespace
