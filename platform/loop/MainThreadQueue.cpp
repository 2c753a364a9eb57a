/*
 * Collects work posted under a lock and runs it, in posting order, on the thread that calls Drain.
 */
#include "platform/loop/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Get() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    // Work runs unlocked, so it may call Post; what it posts waits for the next Drain.
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& work : batch) work();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace engine
