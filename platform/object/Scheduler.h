/*
 * Declares the scheduler, which keeps sequences and named calls in two separate lists. Start and
 * Invoke add to them, and the Run methods serve what is due.
 */
#pragma once
// Runs the timed sequences and the calls scheduled by name, in the frame phases the Engine gives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Sequence.h"

namespace engine {

class Component;


class Scheduler {
public:
    static Scheduler& Get();

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(Component& owner);
    bool IsRunning(SequenceHandle handle) const;

    void Invoke(Component& owner, const std::string& method, float delay, float repeatRate);
    void CancelInvoke(Component& owner, const std::string* method);
    bool IsInvoking(const Component& owner, const std::string* method) const;

    // Frame phases.
    void RunFixedStep();
    void RunFrame();
    void RunInvokes();

    // Sequences still running.
    size_t sequenceCount() const;
    void Reset();

private:
    void Resume(detail::SequenceEntry& e);
    void AfterUnusualResume(detail::SequenceEntry& e);
    void Finish(detail::SequenceEntry& e);
    void Compact();

    // Held by pointer, so an entry's address survives growth of the list while its coroutine runs.
    std::vector<std::unique_ptr<detail::SequenceEntry>> entries_;
    // Starts at 1 because a handle of zero means none.
    uint64_t nextId_ = 1;
    bool dirty_ = false;

    struct InvokeEntry {
        Component* owner;
        std::string method;
        double due;
        float repeat;
        // Breaks ties between calls due at the same time: the one scheduled earlier runs first.
        uint64_t order;
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;
    uint64_t invokeOrder_ = 0;
};

} // namespace engine
