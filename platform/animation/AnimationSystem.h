#pragma once
// The animation step of the frame (step 5, first of the systems): advances every enabled Animator
// and Animation by the frame's scaled time (an Animator in UnscaledTime mode by real time).
#include <vector>

#include "platform/loop/EngineSystem.h"
#include "platform/object/Ref.h"

namespace engine {

class Animator;
class Animation;

class AnimationSystem final : public EngineSystem {
public:
    static AnimationSystem& Get();

    const char* systemName() const override { return "Animation"; }
    void FrameUpdate(float dt) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Register(Animation* animation);
    void Unregister(Animation* animation);

private:
    AnimationSystem() = default;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

} // namespace engine
