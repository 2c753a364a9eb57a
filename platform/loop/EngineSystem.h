#pragma once
// A subsystem the Engine calls at fixed points of the frame (physics, navigation, animation,
// audio, input, rendering). The app puts them in the Engine's one ordered list
// (Engine::SetSystems); within a phase they run in that order.
#include <string>

namespace engine {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* systemName() const = 0;

    virtual void BeginFrame() {}                   // 1: read input
    virtual void FixedStep(float /*dt*/) {}        // 2: the physics step
    virtual void AfterFixedStep() {}               // 2: drain trigger and contact events
    virtual void FrameUpdate(float /*dt*/) {}      // 5: animation, agents, walkers, audio
    virtual void Render() {}                       // 8: windowed only
    virtual void SceneLoaded(Scene& /*scene*/) {}  // after a scene became active
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // Engine::Reset destroyed every object: drop state that belonged to them (tests).
    virtual void Reset() {}
    virtual void Shutdown() {}
    // One line for `--verbose` (empty: nothing to say).
    virtual std::string Summary() const { return {}; }
};

} // namespace engine
