/*
 * Runs queued jobs one at a time on a single background thread, which the first Run starts. Run
 * queues a job with its shared WorkerTask and wakes Loop, which does the work outside the lock,
 * marks the task done and signals idle once nothing is queued or running. Scene unload, reset and
 * shutdown all wait for that state; Shutdown then ends the thread as well.
 */
#include "platform/loop/WorkerTasks.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"

namespace engine {
namespace {

struct Job {
    std::function<void()> work;
    std::shared_ptr<WorkerTask> task;
};

// The queue outlives the system object's users: it is torn down only by Shutdown or at exit.
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    int running = 0;
    bool stopping = false;
    std::thread thread;

    ~Pool() { Stop(); }

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            // Stopping does not drop queued jobs: with two left, both still run before the loop
            // finds the queue empty and returns.
            wake.wait(lock, [&] { return stopping || !jobs.empty(); });
            if (jobs.empty()) return; // stopping with nothing left
            Job job = std::move(jobs.front());
            jobs.pop_front();
            ++running;
            lock.unlock();
            try {
                job.work();
            } catch (const std::exception& e) {
                Log::Error(std::string("Worker task failed: ") + e.what());
            } catch (...) {
                Log::Error("Worker task failed with an unknown error");
            }
            // Marked done before running drops, so once Join returns the handles of the finished
            // jobs already read done.
            job.task->Finish();
            lock.lock();
            --running;
            if (jobs.empty() && running == 0) idle.notify_all();
        }
    }

    // Must not be called from inside a job: that job's own count in running would keep the wait
    // from ever ending.
    void Join() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return jobs.empty() && running == 0; });
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
        std::lock_guard lock(mutex);
        // Cleared after the join so that a thread started by a later Run waits for more work when
        // its queue is empty.
        stopping = false;
    }
};

Pool& pool() {
    static Pool p;
    return p;
}

} // namespace

WorkerTasks& WorkerTasks::Get() {
    static WorkerTasks system;
    return system;
}

TaskHandle WorkerTasks::Run(std::function<void()> job) {
    auto task = std::make_shared<WorkerTask>();
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        p.jobs.push_back({std::move(job), task});
        if (!p.thread.joinable()) p.thread = std::thread([&p] { p.Loop(); });
    }
    p.wake.notify_one();
    return task;
}

void WorkerTasks::JoinAll() { pool().Join(); }

int WorkerTasks::pending() {
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return static_cast<int>(p.jobs.size()) + p.running;
}

void WorkerTasks::SceneUnloading(Scene&) { JoinAll(); }
void WorkerTasks::Reset() { JoinAll(); }
void WorkerTasks::Shutdown() {
    JoinAll();
    pool().Stop();
}

std::string WorkerTasks::Summary() const {
    int n = pending();
    return n ? "worker jobs=" + std::to_string(n) : std::string();
}

} // namespace engine
