#pragma once
// Jobs run off the main thread: file writes of saves and settings. One worker thread takes them in
// the order they were started, so two jobs on the same file never overlap. A sequence awaits a job
// with `co_await WaitForTask(task)`; work a job hands back to game code goes through the
// MainThreadQueue. Every pending job is finished before a scene unloads and before quit, so
// nothing a scene started is cut off or outlives the data it wrote.
#include <atomic>
#include <functional>
#include <memory>

#include "platform/loop/EngineSystem.h"
#include "platform/object/Sequence.h"

namespace engine {

class WorkerTask {
public:
    bool done() const { return done_.load(std::memory_order_acquire); }
    // The worker's (handles are const, so game code cannot call it).
    void Finish() { done_.store(true, std::memory_order_release); }

private:
    std::atomic<bool> done_{false};
};

using TaskHandle = std::shared_ptr<const WorkerTask>;

class WorkerTasks final : public EngineSystem {
public:
    static WorkerTasks& Get();

    // Queues the job; an exception it throws is logged as an error and ends only that job.
    static TaskHandle Run(std::function<void()> job);
    // Blocks until every job started so far has finished (main thread).
    static void JoinAll();
    // Jobs queued or running.
    static int pending();

    const char* systemName() const override { return "WorkerTasks"; }
    void SceneUnloading(Scene& scene) override;
    void Reset() override;
    void Shutdown() override;
    std::string Summary() const override;

private:
    WorkerTasks() = default;
};

// Resumes the sequence once the job has finished (at once for an empty handle).
inline WaitUntil WaitForTask(TaskHandle task) {
    return WaitUntil([task = std::move(task)] { return !task || task->done(); });
}

} // namespace engine
