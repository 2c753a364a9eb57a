#pragma once
// A component that can hide the UI subtree it sits on from drawing and hit-testing without
// deactivating it (so the game's own SetActive calls on that object keep their meaning).
// Gates are few; they list themselves, so UI walks ask the list instead of every component.
#include <algorithm>
#include <vector>

namespace engine {

class UIGate {
public:
    UIGate() { live().push_back(this); }
    UIGate(const UIGate&) : UIGate() {}
    UIGate& operator=(const UIGate&) { return *this; }
    virtual ~UIGate() { std::erase(live(), this); }
    virtual bool HidesSubtree() const = 0;

    static const std::vector<UIGate*>& all() { return live(); }

private:
    static std::vector<UIGate*>& live() {
        // Never destroyed: gates may outlive static destruction order.
        static auto* gates = new std::vector<UIGate*>;
        return *gates;
    }
};

} // namespace engine
