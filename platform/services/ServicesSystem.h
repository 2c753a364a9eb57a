#pragma once
// ServicesSystem: frame step 5 for the services — the ads provider's clock, spline walkers and
// timelines, in that order. Walkers and timelines add themselves when enabled; the system
// survives Engine::Reset.
#include <vector>

#include "platform/loop/EngineSystem.h"
#include "platform/object/Ref.h"

namespace engine {

class SplineWalker;
class Timeline;

class ServicesSystem final : public EngineSystem {
public:
    static ServicesSystem& Get();

    void Add(SplineWalker* walker);
    void Remove(SplineWalker* walker);
    void Add(Timeline* timeline);
    void Remove(Timeline* timeline);
    const std::vector<SplineWalker*>& walkers() const { return walkers_; }
    const std::vector<Timeline*>& timelines() const { return timelines_; }

    const char* systemName() const override { return "services"; }
    void FrameUpdate(float dt) override;

private:
    ServicesSystem() = default;
    std::vector<SplineWalker*> walkers_;
    std::vector<Timeline*> timelines_;
};

} // namespace engine
