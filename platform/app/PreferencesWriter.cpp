/*
 * Moves the rendering and writing of snapshots onto one background thread. Submit queues a job
 * under lock_ and wakes Run, which takes out a due job, renders and writes it with the lock
 * released, then records the outcome for Finished to return. A path whose write failed is held
 * back while the others go on.
 */
#include "platform/app/PreferencesWriter.h"

#include "platform/io/FileSystem.h"

#include <algorithm>
#include <new>

#include <unistd.h>

namespace engine {

PreferencesWriter& PreferencesWriter::Get() {
    static PreferencesWriter writer;
    return writer;
}

PreferencesWriter::~PreferencesWriter() {
    std::unique_lock guard(lock_);
    // Joining cannot work in a forked child, where the thread does not exist, yet destroying a
    // joinable std::thread would call std::terminate, hence the detach.
    if (!thread_.joinable() || threadPid_ != ::getpid()) {
        if (thread_.joinable()) thread_.detach();
        return;
    }
    // Whatever is queued at exit is still written: the thread drains the queue before it stops.
    stop_ = true;
    wake_.notify_all();
    // Run needs lock_ to see stop_ and to finish a write, so joining with it held would deadlock.
    guard.unlock();
    thread_.join();
}

void PreferencesWriter::EnsureThread() {
    const long pid = ::getpid();
    if (thread_.joinable() && threadPid_ == pid) return;
    if (thread_.joinable()) {
        // Forked: the thread object names a thread of the parent. Forget it without touching it.
        new (&thread_) std::thread();
        // The parent may have been in the middle of a write at the fork; its busy flag and holds
        // do not apply to the new thread.
        busy_ = false;
        heldUntil_.clear();
    }
    threadPid_ = pid;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void PreferencesWriter::Submit(const std::filesystem::path& path, std::uint64_t generation,
                               Render render) {
    std::lock_guard guard(lock_);
    EnsureThread();
    // One entry per path: if 5 and 6 arrive while 4 is being written, 6 replaces 5, and 4 is
    // untouched because Run has already extracted it.
    queued_[path] = Job{generation, std::move(render)};
    wake_.notify_all();
}

void PreferencesWriter::WaitIdle() {
    std::unique_lock guard(lock_);
    if (!thread_.joinable() || threadPid_ != ::getpid()) return;
    idle_.wait(guard, [this] { return queued_.empty() && !busy_; });
}

PreferencesWriter::Result PreferencesWriter::Finished(const std::filesystem::path& path) {
    std::lock_guard guard(lock_);
    auto it = finished_.find(path);
    return it == finished_.end() ? Result{} : it->second;
}

PreferencesWriter::Queue::iterator PreferencesWriter::NextDue(std::chrono::steady_clock::time_point now) {
    for (auto it = queued_.begin(); it != queued_.end(); ++it) {
        auto held = heldUntil_.find(it->first);
        if (held == heldUntil_.end() || held->second <= now) return it;
    }
    return queued_.end();
}

void PreferencesWriter::Run() {
    using Clock = std::chrono::steady_clock;
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stop_ || !queued_.empty(); });
        if (queued_.empty()) {
            if (stop_) return;
            continue;
        }
        auto due = NextDue(Clock::now());
        if (due == queued_.end()) {
            // Everything queued belongs to files that failed less than a second ago: sleep until
            // the first of them may be tried (a newer snapshot may replace it meanwhile).
            auto wakeAt = Clock::time_point::max();
            for (const auto& [path, job] : queued_)
                if (auto held = heldUntil_.find(path); held != heldUntil_.end())
                    wakeAt = std::min(wakeAt, held->second);
            // Every queued path has a hold here, so wakeAt is a real time. Any earlier wake-up
            // just goes round the loop and looks again.
            wake_.wait_until(guard, wakeAt);
            continue;
        }
        auto node = queued_.extract(due);
        // Set before unlocking, or WaitIdle could see an empty queue while this job is still in
        // hand.
        busy_ = true;
        guard.unlock();

        Result result;
        result.generation = node.mapped().generation;
        std::string bytes;
        result.ok = node.mapped().render(bytes, result.error);
        if (result.ok) {
            std::string error;
            const auto folder = node.key().parent_path();
            result.ok = (folder.empty() || FileSystem::CreateDirectories(folder, &error)) &&
                        FileSystem::WriteAtomic(node.key(), bytes, &error);
            if (!result.ok) result.error = error;
        }

        guard.lock();
        if (result.ok)
            heldUntil_.erase(node.key());
        else
            heldUntil_[node.key()] = Clock::now() + kRetryEvery;
        Result& slot = finished_[node.key()];
        // An older generation must not hide a newer result. The result is stored before idle_ is
        // signalled, so a caller back from WaitIdle finds it.
        if (result.generation >= slot.generation) slot = std::move(result);
        busy_ = false;
        if (queued_.empty()) idle_.notify_all();
    }
}

} // namespace engine
