#pragma once
// A component that can hide the UI subtree it sits on from drawing and hit-testing without
// deactivating it (so the game's own SetActive calls on that object keep their meaning).
namespace engine {

class UIGate {
public:
    virtual ~UIGate() = default;
    virtual bool HidesSubtree() const = 0;
};

} // namespace engine
