// Jobs off the main thread: order, awaiting from a sequence, and the joins at scene unload.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/loop/WorkerTasks.h"
#include "platform/object/Reflect.h"
#include "tests/support/EngineFixture.h"

namespace workertest {

// Gives a test a sequence that waits for a job. Set task before starting Wait().
class Awaiter : public engine::Behaviour {
    CORNER_COMPONENT(Awaiter, engine::Behaviour)
public:
    engine::TaskHandle task;
    // -1 means the sequence has not got past its wait.
    int64_t resumedAtFrame = -1;
    engine::Sequence Wait() {
        co_await engine::WaitForTask(task);
        resumedAtFrame = engine::Time::frameCount();
    }
};
CORNER_REGISTER(Awaiter) {}

} // namespace workertest

namespace {

using engine::WorkerTasks;

class WorkerTasksTest : public corner::test::EngineFixture {};

TEST_F(WorkerTasksTest, RunsJobsInOrderOffTheMainThreadAndJoinsThem) {
    // Has no lock: this relies on jobs running one at a time, and on the test reading it only
    // after JoinAll(). JoinAll() must also come before these locals go away, since the jobs refer
    // to them.
    std::vector<int> order;
    std::atomic<bool> offMain{true};
    const auto mainId = std::this_thread::get_id();
    for (int i = 0; i < 20; ++i)
        WorkerTasks::Run([&, i] {
            if (std::this_thread::get_id() == mainId) offMain = false;
            order.push_back(i);
        });
    WorkerTasks::Run([] { throw std::runtime_error("disk on fire"); });
    engine::LogCapture log;
    // Queued behind the job that throws, so its completion shows that the exception did not stop
    // the queue.
    auto last = WorkerTasks::Run([] {});
    WorkerTasks::JoinAll();
    EXPECT_TRUE(last->done());
    EXPECT_EQ(WorkerTasks::pending(), 0);
    EXPECT_TRUE(offMain);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "disk on fire")) << "a failing job is logged, the rest run";
}

TEST_F(WorkerTasksTest, ASequenceResumesAfterItsJobAndUnloadingASceneWaitsForPendingJobs) {
    // Holds the job open, so the three frames below surely run while it is unfinished.
    std::atomic<bool> release{false};
    auto* waiter = engine::GameObject::Create("Waiter")->AddComponent<workertest::Awaiter>();
    waiter->task = WorkerTasks::Run([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    waiter->StartSequence(waiter->Wait());
    Frames(3);
    EXPECT_EQ(waiter->resumedAtFrame, -1) << "still waiting for the job";
    release = true;
    WorkerTasks::JoinAll();
    // The join only finishes the job. The sequence itself continues in a frame, so one has to run.
    Frames(1);
    EXPECT_GE(waiter->resumedAtFrame, 3);

    std::atomic<bool> finished{false};
    WorkerTasks::Run([&] {
        // Long enough that an unload which did not wait would return with finished still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        finished = true;
    });
    WorkerTasks::Get().SceneUnloading(*scene_);
    EXPECT_TRUE(finished) << "a scene unload joins pending jobs";
}

} // namespace
