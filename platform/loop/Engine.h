#pragma once
// Engine::Frame() owns the frame order:
//   1. input  2. fixed steps (FixedUpdate, fixed-step sequences, physics, events)  3. Start
//   4. Update, sequences, scheduled calls, main-thread queue  5. systems (animation, agents,
//   walkers, audio)  6. LateUpdate  7. destruction, then a requested scene load  8. render
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/loop/EngineSystem.h"

namespace engine {

class Engine {
public:
    static Engine& Get();

    // The systems in frame order, every phase calling them front to back. The app builds the one
    // list (app/EngineSystems.cpp, in the order of docs/engine.md); systems never add themselves.
    void SetSystems(std::vector<EngineSystem*> systems);
    // Appends a system after the others (tests' own systems); one already there stays where it is.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class T> T* FindSystem() const {
        for (auto* s : systems_)
            if (auto* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    // Advances one frame. With a fixed frame time (headless runs) the clock is simulated, so
    // runs are deterministic; with 0 the wall clock is used.
    void Frame();
    void SetFixedFrameTime(float seconds) { fixedFrameTime_ = seconds; }
    float fixedFrameTime() const { return fixedFrameTime_; }
    // Runs frames until `seconds` of unscaled game time have passed (or quit).
    void RunFor(double seconds);

    // A hook for scene switching at the end of the frame (SceneManager installs it).
    void SetEndOfFrameHook(std::function<void()> hook) { endOfFrame_ = std::move(hook); }
    // A hook that phases of other subsystems (the QA runner) can use after LateUpdate.
    void SetAfterLateUpdateHook(std::function<void()> hook) { afterLate_ = std::move(hook); }

    bool quitRequested() const { return quit_; }
    void RequestQuit();
    void ResetQuit() { quit_ = false; }

    // Frame-time split for profiling (seconds of the last frame).
    struct Timing {
        double input = 0, fixed = 0, physics = 0, update = 0, systems = 0, late = 0, destroy = 0,
               render = 0;
        // Step 5 by system (navigation, walkers, animation, audio...), in frame order.
        struct SystemTime {
            const char* name = "";
            double seconds = 0;
        };
        static constexpr int kMaxSystems = 16;
        SystemTime frameSystems[kMaxSystems];
        int frameSystemCount = 0;
        // Step 5 time of the system of that name (0 when it did not run).
        double FrameSystem(std::string_view name) const {
            for (int i = 0; i < frameSystemCount; ++i)
                if (name == frameSystems[i].name) return frameSystems[i].seconds;
            return 0;
        }
    };
    const Timing& lastTiming() const { return timing_; }
    void SetTimingEnabled(bool on) { timingEnabled_ = on; }

    void Reset();

private:
    Engine();
    std::vector<EngineSystem*> systems_;
    float fixedFrameTime_ = 0;
    double fixedAccumulator_ = 0;
    bool quit_ = false;
    bool timingEnabled_ = false;
    Timing timing_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastFrame_;
    bool firstFrame_ = true;
    std::function<void()> endOfFrame_;
    std::function<void()> afterLate_;
};

} // namespace engine
