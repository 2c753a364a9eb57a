// Timed sequences and scheduled calls on real components: every wait kind, ownership rules, time
// scale, and calls by name.
#include <gtest/gtest.h>

#include <thread>

#include "platform/loop/MainThreadQueue.h"
#include "platform/object/Scheduler.h"
#include "platform/object/Reflect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Runs sequences and by-name calls on a live component and checks how far each has come after a
// given number of frames or seconds. Runner's sequences add a word to marks when a wait ends, or
// raise ticks on each pass, so a test reads progress from those two fields. A test starts a
// sequence or schedules a call, advances the engine, then checks; the Scheduler's own count shows
// that nothing is left running.
class Runner : public Behaviour {
    CORNER_COMPONENT(Runner, Behaviour)
public:
    std::vector<std::string> marks;
    bool flag = false;
    int ticks = 0;

    Sequence Waits() {
        marks.push_back("start");
        co_await NextFrame();
        marks.push_back("frame");
        co_await NextFixedStep();
        marks.push_back("fixed");
        co_await WaitForSeconds(0.5f);
        marks.push_back("seconds");
        // Both predicates read flag afresh through this when they are checked, so a test moves the
        // sequence on by flipping the flag between frames.
        co_await WaitUntil([this] { return flag; });
        marks.push_back("until");
        co_await WaitWhile([this] { return flag; });
        marks.push_back("while");
        co_await Inner();
        marks.push_back("after-inner");
    }
    Sequence Inner() {
        marks.push_back("inner");
        co_await WaitForSeconds(0.25f);
        marks.push_back("inner-done");
    }
    Sequence Scaled() {
        co_await WaitForSeconds(1.0f);
        marks.push_back("scaled");
    }
    Sequence Realtime() {
        co_await WaitForSecondsRealtime(1.0f);
        marks.push_back("realtime");
    }
    Sequence Forever() {
        // The loop has no way out of its own, so only a stop from outside ends it. The first tick
        // comes before the first wait, then one more with each resume.
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    void Tick() { ++ticks; }
    void Mark() { marks.push_back("invoked"); }
};
// Invoke looks methods up by these strings, so a method missing here cannot be called by name.
CORNER_REGISTER(Runner) {
    t.Method("Tick", &Runner::Tick);
    t.Method("Mark", &Runner::Mark);
}

class SequenceTest : public corner::test::EngineFixture {
protected:
    Runner* runner = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        runner = GameObject::Create("Runner")->AddComponent<Runner>();
    }
    bool Has(const std::string& m) const {
        return std::find(runner->marks.begin(), runner->marks.end(), m) != runner->marks.end();
    }
};

TEST_F(SequenceTest, EveryWaitKindResumesInItsOwnPhase) {
    runner->StartSequence(runner->Waits());
    EXPECT_EQ(runner->marks, std::vector<std::string>{"start"}) << "runs to the first wait at once";
    Frames(1);
    EXPECT_TRUE(Has("frame"));
    EXPECT_FALSE(Has("fixed"));
    Frames(2); // a fixed step of 0.02 s has come by now
    EXPECT_TRUE(Has("fixed"));
    // The wait began at some point in the two frames above, so the checks keep a margin on both
    // sides of 0.5 s: 0.4 falls short, 0.4 + 0.15 = 0.55 is past it.
    Seconds(0.4);
    EXPECT_FALSE(Has("seconds"));
    Seconds(0.15);
    EXPECT_TRUE(Has("seconds"));
    Frames(3);
    EXPECT_FALSE(Has("until"));
    runner->flag = true;
    Frames(1);
    EXPECT_TRUE(Has("until"));
    // The flag is still true, which is just what holds WaitWhile back.
    Frames(2);
    EXPECT_FALSE(Has("while"));
    runner->flag = false;
    Frames(1);
    EXPECT_TRUE(Has("while"));
    EXPECT_TRUE(Has("inner")) << "an awaited sequence starts at once";
    EXPECT_FALSE(Has("after-inner"));
    Seconds(0.3);
    EXPECT_TRUE(Has("inner-done"));
    EXPECT_TRUE(Has("after-inner"));
    EXPECT_EQ(Scheduler::Get().sequenceCount(), 0u);
}

TEST_F(SequenceTest, TimeScaleSlowsScaledWaitsButNotRealtimeOnes) {
    // At a scale of 0.1, 1.05 s of real time is only 0.105 s of scaled time. The further 9 s make
    // 10.05 s, or 1.005 s scaled, just past the one-second wait.
    Time::SetTimeScale(0.1f);
    runner->StartSequence(runner->Scaled());
    runner->StartSequence(runner->Realtime());
    Seconds(1.05);
    EXPECT_TRUE(Has("realtime"));
    EXPECT_FALSE(Has("scaled"));
    Seconds(9.0);
    EXPECT_TRUE(Has("scaled"));
}

TEST_F(SequenceTest, StopsOnDeactivationAndDestructionButNotOnDisable) {
    runner->StartSequence(runner->Forever());
    Frames(3);
    int before = runner->ticks;
    runner->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(runner->ticks, before + 3) << "a disabled component's sequences go on";
    runner->SetEnabled(true);
    runner->gameObject().SetActive(false);
    before = runner->ticks;
    Frames(3);
    EXPECT_EQ(runner->ticks, before) << "deactivation stops them";
    runner->gameObject().SetActive(true);
    runner->StartSequence(runner->Forever());
    Frames(1);
    Destroy(&runner->gameObject());
    Frames(1);
    EXPECT_EQ(Scheduler::Get().sequenceCount(), 0u);
    Frames(2); // nothing touches the freed component
}

TEST_F(SequenceTest, StopSequenceStopsOnlyThatOne) {
    SequenceHandle a = runner->StartSequence(runner->Forever());
    runner->StartSequence(runner->Realtime());
    runner->StopSequence(a);
    // Read after the stop, because Forever has already ticked once on starting.
    int before = runner->ticks;
    Seconds(1.1);
    EXPECT_EQ(runner->ticks, before);
    EXPECT_TRUE(Has("realtime"));
}

TEST_F(SequenceTest, ScheduledCallsRunByNameAndCancelIndependently) {
    runner->Invoke("Mark", 0.5f);
    runner->Invoke("Mark", 1.0f);
    runner->InvokeRepeating("Tick", 0.1f, 0.1f);
    EXPECT_TRUE(runner->IsInvoking("Mark"));
    Seconds(0.55);
    EXPECT_EQ(std::count(runner->marks.begin(), runner->marks.end(), "invoked"), 1);
    EXPECT_TRUE(runner->IsInvoking("Mark")) << "the second call is still pending";
    int ticks = runner->ticks;
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s; the range allows for the last one slipping
    // past the 0.55 s mark by a frame.
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5);
    runner->CancelInvoke("Tick");
    Seconds(0.6);
    EXPECT_EQ(runner->ticks, ticks);
    EXPECT_EQ(std::count(runner->marks.begin(), runner->marks.end(), "invoked"), 2);
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(SequenceTest, InvokeOfAnUnknownMethodWarnsAndDoesNothing) {
    LogCapture log;
    runner->Invoke("Nope", 0.1f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Nope"));
    EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(SequenceTest, WorkerResultsArriveOnTheMainThreadDuringAFrame) {
    int value = 0;
    std::thread worker([&] { MainThreadQueue::Get().Post([&] { value = 42; }); });
    // Joining proves the post has been made, so a value still at 0 shows that the worker only
    // queued the call and did not run it.
    worker.join();
    EXPECT_EQ(value, 0);
    Frames(1);
    EXPECT_EQ(value, 42);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    runner->gameObject().SetActive(false);
    LogCapture log;
    EXPECT_FALSE(runner->StartSequence(runner->Forever()));
    EXPECT_TRUE(log.Contains(LogType::Warning, "inactive"));
}

} // namespace
