/*
 * Runs the game loop one frame at a time. Frame takes its time from the wall clock or a simulated
 * one, writes it to the shared Time state, then calls the world, the scheduler, the main-thread
 * queue and the systems in a fixed order. Fixed steps are paid from an accumulator that carries
 * over between frames. Systems are borrowed pointers, and their list must not change while a frame
 * is walking it.
 */
#include "platform/loop/Engine.h"

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/PreferencesStore.h"
#include "platform/loop/MainThreadQueue.h"
#include "platform/object/Scheduler.h"
#include "platform/object/Time.h"
#include "platform/object/World.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kMaxFixedStepsPerFrame = 8;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
} // namespace

Engine& Engine::Get() {
    static Engine e;
    return e;
}

Engine::Engine() : start_(Clock::now()), lastFrame_(start_) {}

void Engine::SetSystems(std::vector<EngineSystem*> systems) { systems_ = std::move(systems); }

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RequestQuit() { quit_ = true; }

void Engine::Frame() {
    auto& t = Time::state();
    World& world = World::Get();
    Scheduler& scheduler = Scheduler::Get();
    auto phaseStart = Clock::now();
    // Stores the time since the previous mark, so the phases follow each other without gaps. With
    // timing off the slots keep their old values.
    auto mark = [&](double& slot) {
        if (!timingEnabled_) return;
        auto now = Clock::now();
        slot = seconds(now - phaseStart);
        phaseStart = now;
    };

    // Clock.
    Clock::time_point now = Clock::now();
    float unscaled;
    if (fixedFrameTime_ > 0) {
        unscaled = fixedFrameTime_;
        t.realtime += unscaled; // simulated: real time follows the simulated frames
    } else {
        // The first frame has no earlier one to measure from, so its delta is 0.
        unscaled = firstFrame_ ? 0.0f : static_cast<float>(seconds(now - lastFrame_));
        t.realtime = seconds(now - start_);
    }
    firstFrame_ = false;
    lastFrame_ = now;
    // Clamped after realtime was advanced: a long stall counts in full there, while game time
    // moves by at most maximumDeltaTime before scaling.
    unscaled = std::min(unscaled, t.maximumDeltaTime);
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = unscaled * t.timeScale;
    // Kept because the fixed steps overwrite deltaTime, which is restored from this copy after
    // them.
    t.frameDeltaTime = t.deltaTime;
    t.unscaledTime += unscaled;
    t.frameCount++;

    // 1. Input.
    for (auto* s : systems_) s->BeginFrame();
    mark(timing_.input);

    // 2. Fixed steps: the accumulated scaled time, at most a few steps a frame.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    double physicsTime = 0;
    // With a step of 0.02, an accumulated 0.05 runs two steps and leaves 0.01 for the next frame.
    while (fixedAccumulator_ >= t.fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        t.deltaTime = t.fixedDeltaTime;
        world.RunFixedUpdate();
        scheduler.RunFixedStep();
        auto p0 = Clock::now();
        for (auto* s : systems_) s->FixedStep(t.fixedDeltaTime);
        for (auto* s : systems_) s->AfterFixedStep();
        if (timingEnabled_) physicsTime += seconds(Clock::now() - p0);
        t.inFixedStep = false;
    }
    // At the cap the backlog is cut to one step at most, so a slow frame does not burden the next
    // ones: of 0.5 built up, eight steps of 0.02 use 0.16 and the remaining 0.34 becomes 0.02.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, double(t.fixedDeltaTime));
    t.deltaTime = t.frameDeltaTime;
    t.time += t.deltaTime;
    mark(timing_.fixed);
    timing_.physics = physicsTime;

    // 3-4. Start, Update, sequences, scheduled calls, the main-thread queue.
    world.RunStarts();
    world.RunUpdate();
    scheduler.RunFrame();
    scheduler.RunInvokes();
    MainThreadQueue::Get().Drain();
    mark(timing_.update);

    // 5. Systems.
    timing_.frameSystemCount = 0;
    for (auto* s : systems_) {
        if (!timingEnabled_) {
            s->FrameUpdate(t.deltaTime);
            continue;
        }
        auto s0 = Clock::now();
        s->FrameUpdate(t.deltaTime);
        // Systems beyond the table's size still run; their time is just not listed.
        if (timing_.frameSystemCount < Timing::kMaxSystems)
            timing_.frameSystems[timing_.frameSystemCount++] = {s->systemName(),
                                                                seconds(Clock::now() - s0)};
    }
    mark(timing_.systems);

    // 6. LateUpdate.
    world.RunLateUpdate();
    if (afterLate_) afterLate_();
    mark(timing_.late);

    // 7. Destruction, then a requested scene load.
    world.ProcessDestroys(t.time);
    if (endOfFrame_) endOfFrame_();
    // What this frame saved goes to the preferences writer as one snapshot.
    PreferencesStore::CommitCurrent();
    mark(timing_.destroy);

    // 8. Render.
    for (auto* s : systems_) s->Render();
    mark(timing_.render);

    if (Application::quitRequested()) quit_ = true;
}

void Engine::RunFor(double secondsToRun) {
    double end = Time::unscaledTimeAsDouble() + secondsToRun;
    while (!quit_ && Time::unscaledTimeAsDouble() < end - 1e-9) Frame();
}

// The world goes first, so systems drop their state once its objects are gone. The system list,
// the hooks and the fixed frame time stay as they were.
void Engine::Reset() {
    World::Get().Reset();
    for (auto* s : systems_) s->Reset();
    Time::Reset();
    fixedAccumulator_ = 0;
    quit_ = false;
    firstFrame_ = true;
    start_ = lastFrame_ = Clock::now();
}

} // namespace engine
