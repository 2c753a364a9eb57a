/*
 * Resumes coroutine sequences when their waits are due and runs methods scheduled by name. Start
 * wraps a coroutine in an entry and runs it to its first wait, which writes its kind into the
 * current entry; RunFixedStep or RunFrame checks that before resuming it. Finish only flags an
 * ended entry, and Compact removes it at the end of a phase. Named calls have their own list,
 * served by RunInvokes. Counts on the owner let StopAll, CancelInvoke and IsInvoking skip the
 * search for an idle component.
 */
#include "platform/object/Scheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/object/Component.h"

namespace engine {
namespace detail {
SequenceEntry* g_currentSequence = nullptr;
void ReportWaitOutsideScheduler() {
    Log::Error("A sequence waited outside the scheduler; start it with StartSequence.");
}
} // namespace detail

// A nested sequence that ends hands control straight to the one awaiting it, and leaf moves back
// up so that later resumes enter the parent. The outermost has no continuation, so the no-op
// handle returns control to Resume.
std::coroutine_handle<>
Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    p.done = true;
    if (p.continuation) {
        if (auto* e = detail::CurrentSequenceEntry()) e->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// Final suspension still follows, so a sequence awaiting this one carries on as if it had ended
// normally.
void Sequence::promise_type::unhandled_exception() {
    Log::Error("A sequence ended with an exception.");
    done = true;
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(std::coroutine_handle<> parent) noexcept {
    child.promise().continuation = parent;
    if (auto* e = detail::CurrentSequenceEntry()) e->leaf = child;
    return child;
}

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

// Inlined into the phase loops: a resume is a handful of stores around one indirect call.
[[gnu::always_inline]] inline void Scheduler::Resume(detail::SequenceEntry& e) {
    if (e.finished) return;
    // A sequence may start another, which nests a resume, so the outer entry is put back
    // afterwards.
    auto* previous = detail::g_currentSequence;
    detail::g_currentSequence = &e;
    // Cleared first, so that None after the resume means the body ended or suspended without
    // setting a wait.
    e.wait = detail::WaitKind::None;
    e.running = true;
    e.leaf.resume();
    // Must be false before AfterUnusualResume, or Finish would only record a stop request and
    // leave the frame alive.
    e.running = false;
    detail::g_currentSequence = previous;
    if (e.wait == detail::WaitKind::None || e.stopRequested) [[unlikely]]
        AfterUnusualResume(e);
}

void Scheduler::AfterUnusualResume(detail::SequenceEntry& e) {
    if (!e.root.done() && !e.stopRequested)
        Log::Error("A sequence of '" + e.owner->name() +
                   "' suspended on something that is not a wait; it is stopped.");
    Finish(e);
}

SequenceHandle Scheduler::Start(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return {};
    if (owner.engineState().destroyed || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("Sequence couldn't be started because the game object '" + owner.name() +
                     "' is inactive!");
        return {};
    }
    auto entry = std::make_unique<detail::SequenceEntry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->root = sequence.release();
    entry->leaf = entry->root;
    auto* e = entry.get();
    entries_.push_back(std::move(entry));
    // Counted before the first resume, since a body without waits finishes inside it and Finish
    // lowers the count again.
    owner.engineState().sequenceCount++;
    SequenceHandle handle{e->id};
    Resume(*e); // runs to the first wait, as mainstream engines do
    return handle;
}

void Scheduler::Finish(detail::SequenceEntry& e) {
    if (e.finished) return;
    if (e.running) { // stopped from inside itself: destroy once it suspends
        e.stopRequested = true;
        return;
    }
    // Set before the frame is destroyed, so a destructor in it that stops this sequence again
    // returns at once. A child awaited as a temporary lives in its parent's frame and goes with
    // the root.
    e.finished = true;
    if (e.root) e.root.destroy();
    e.root = {};
    e.leaf = {};
    e.predicate = nullptr;
    if (e.owner) e.owner->engineState().sequenceCount--;
    dirty_ = true;
}

void Scheduler::Stop(SequenceHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id) {
            Finish(*e);
            return;
        }
}

void Scheduler::StopAll(Component& owner) {
    if (owner.engineState().sequenceCount == 0) return;
    for (auto& e : entries_)
        if (e->owner == &owner && !e->finished) Finish(*e);
}

size_t Scheduler::sequenceCount() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->finished ? 0 : 1;
    return n;
}

bool Scheduler::IsRunning(SequenceHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return !e->finished;
    return false;
}

void Scheduler::RunFixedStep() {
    // Indexed up to the starting size, because a resume may append entries.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        auto& e = *entries_[i];
        if (!e.finished && e.wait == detail::WaitKind::FixedStep) Resume(e);
    }
    Compact();
}

void Scheduler::RunFrame() {
    const double now = Time::timeAsDouble();
    const double real = Time::realtimeSinceStartupAsDouble();
    const size_t n = entries_.size(); // sequences started now wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        auto& e = *entries_[i];
        if (e.finished) continue;
        bool due = false;
        switch (e.wait) {
        case detail::WaitKind::Frame: due = true; break;
        // A 2 second wait begun at time 10 sets until to 12 and ends on the first frame whose time
        // is at least 12.
        case detail::WaitKind::Seconds: due = now >= e.until; break;
        case detail::WaitKind::SecondsRealtime: due = real >= e.until; break;
        case detail::WaitKind::Until: due = e.predicate(); break;
        case detail::WaitKind::While: due = !e.predicate(); break;
        default: break;
        }
        if (due) Resume(e);
    }
    Compact();
}

// Called after the phase loops, since erasing inside one would shift indexes and free entries
// still in use.
void Scheduler::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(entries_, [](const auto& e) { return e->finished; });
}

void Scheduler::Invoke(Component& owner, const std::string& method, float delay, float repeatRate) {
    if (!owner.GetType().FindMethod(method)) {
        Log::Warning("Trying to Invoke method: " + owner.GetType().name + "." + method +
                     " couldn't be called.");
        return;
    }
    // A negative delay counts as zero; a repeatRate of zero or less gives a single call.
    invokes_.push_back({&owner, method, Time::timeAsDouble() + std::max(0.0f, delay), repeatRate,
                        invokeOrder_++});
    owner.engineState().invokeCount++;
}

void Scheduler::CancelInvoke(Component& owner, const std::string* method) {
    if (owner.engineState().invokeCount == 0) return;
    for (auto& i : invokes_)
        if (!i.cancelled && i.owner == &owner && (!method || i.method == *method)) {
            i.cancelled = true;
            owner.engineState().invokeCount--;
        }
}

bool Scheduler::IsInvoking(const Component& owner, const std::string* method) const {
    if (owner.engineState().invokeCount == 0) return false;
    for (auto& i : invokes_)
        if (!i.cancelled && i.owner == &owner && (!method || i.method == *method)) return true;
    return false;
}

void Scheduler::RunInvokes() {
    if (invokes_.empty()) return;
    const double now = Time::timeAsDouble();
    // Due calls run in due-time order; calls scheduled while running wait for a later frame.
    std::vector<size_t> due;
    for (size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
        auto& x = invokes_[a];
        auto& y = invokes_[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    // Copied because the called methods may add to invokes_, and single calls are erased from it
    // before they run.
    std::vector<InvokeEntry> calls;
    for (size_t i : due) {
        auto& inv = invokes_[i];
        calls.push_back(inv);
        if (inv.repeat > 0) {
            // Counted from the due time, not from now, so the rhythm doesn't drift. At time 2.2, a
            // call due at 1.0 and repeating every 0.5 runs once and is next due at 1.5, catching
            // up one call per run.
            inv.due += inv.repeat;
            calls.back().cancelled = false;
        } else {
            inv.cancelled = true;
            inv.owner->engineState().invokeCount--;
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& i) { return i.cancelled; });
    for (auto& call : calls) {
        // A call cancelled by an earlier one in this batch (or its owner destroyed) is skipped.
        bool repeating = call.repeat > 0;
        if (repeating && !IsInvoking(*call.owner, &call.method)) continue;
        if (!repeating && call.owner->engineState().destroyed) continue;
        if (auto* m = call.owner->GetType().FindMethod(call.method)) m->call(*call.owner, {});
    }
}

// nextId_ isn't rewound, so a handle from before the reset never matches a later sequence.
void Scheduler::Reset() {
    for (auto& e : entries_)
        if (!e->finished && e->root) e->root.destroy();
    entries_.clear();
    invokes_.clear();
}

} // namespace engine
