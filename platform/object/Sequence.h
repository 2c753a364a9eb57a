#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Door::Swing() {
//       co_await WaitForSeconds(2.0f);   // scaled game time
//       co_await NextFrame();
//       co_await Other();                // runs another sequence to its end
//   }
//
// StartSequence runs the body at once up to its first wait; the Scheduler resumes it in the frame
// phase its wait belongs to. A sequence that awaits another resumes when that one ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/object/FramePool.h"
#include "platform/object/Time.h"

namespace engine {

class Component;

namespace detail {
enum class WaitKind : uint8_t { None, Frame, FixedStep, Seconds, SecondsRealtime, Until, While };

struct SequenceEntry {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;

    static void* operator new(std::size_t n) { return FramePool::Allocate(n); }
    static void operator delete(void* p, std::size_t n) noexcept { FramePool::Free(p, n); }
};

// The entry whose coroutine is running now, set by the Scheduler around every resume. Sequences
// run on the main thread only, so this is a plain global (a thread-local costs a call per wait).
extern SequenceEntry* g_currentSequence;
inline SequenceEntry* CurrentSequenceEntry() { return g_currentSequence; }
void ReportWaitOutsideScheduler();
inline void SetWait(WaitKind kind, double value) {
    SequenceEntry* e = g_currentSequence;
    if (!e) return ReportWaitOutsideScheduler();
    e->wait = kind;
    if (kind == WaitKind::Seconds) e->until = Time::timeAsDouble() + value;
    else if (kind == WaitKind::SecondsRealtime) e->until = Time::realtimeSinceStartupAsDouble() + value;
}
inline void SetWaitPredicate(WaitKind kind, std::function<bool()> predicate) {
    SequenceEntry* e = g_currentSequence;
    if (!e) return ReportWaitOutsideScheduler();
    e->wait = kind;
    e->predicate = std::move(predicate);
}
} // namespace detail

class Sequence {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        bool done = false;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the pool of recycled blocks (platform/object/FramePool.h).
        static void* operator new(std::size_t n) { return FramePool::Allocate(n); }
        static void operator delete(void* p, std::size_t n) noexcept { FramePool::Free(p, n); }
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    bool valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it inside the awaiting one.
    struct Awaiter {
        std::coroutine_handle<promise_type> child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() const&& noexcept { return Awaiter{handle_}; }

private:
    std::coroutine_handle<promise_type> handle_;
};

// A started sequence; zero is none.
struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(SequenceHandle a, SequenceHandle b) { return a.id == b.id; }
};

// Waits.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const { detail::SetWait(detail::WaitKind::Frame, 0); }
    void await_resume() const noexcept {}
};
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetWait(detail::WaitKind::FixedStep, 0);
    }
    void await_resume() const noexcept {}
};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetWait(detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const {
        detail::SetWait(detail::WaitKind::SecondsRealtime, seconds);
    }
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<>) {
        detail::SetWaitPredicate(detail::WaitKind::Until, std::move(predicate));
    }
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate(); }
    void await_suspend(std::coroutine_handle<>) {
        detail::SetWaitPredicate(detail::WaitKind::While, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

} // namespace engine
