/*
 * Keeps the lists of registered Animators and Animations and advances them once per FrameUpdate,
 * Animators first. Registering twice has no effect, and entries whose object is gone are dropped.
 * Each step walks a copy of the lists, so handlers may register or unregister objects while it
 * runs.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem system;
    return system;
}

namespace {
template <class T> void add(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
template <class T> void remove(std::vector<Ref<T>>& list, T* item) {
    // Also sweeps out dead references met on the way.
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
}
} // namespace

void AnimationSystem::Register(Animator* animator) { add(animators_, animator); }
void AnimationSystem::Unregister(Animator* animator) { remove(animators_, animator); }
void AnimationSystem::Register(Animation* animation) { add(animations_, animation); }
void AnimationSystem::Unregister(Animation* animation) { remove(animations_, animation); }

void AnimationSystem::FrameUpdate(float dt) {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    std::erase_if(animations_, [](const Ref<Animation>& a) { return !a; });
    // Copies: an event handler may add, remove or destroy animated objects.
    // The copies keep their storage from frame to frame.
    std::vector<Ref<Animator>>& animators = stepAnimators_;
    // An object registered during this loop is not in the copy and waits for the next frame. One
    // destroyed or disabled meanwhile is still in it, hence the test before each Advance.
    animators.assign(animators_.begin(), animators_.end());
    for (auto& a : animators)
        if (a && a->isActiveAndEnabled())
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                         : dt);
    std::vector<Ref<Animation>>& animations = stepAnimations_;
    // Copied only after the Animators have run, so an Animation registered by one of their
    // handlers still advances this frame.
    animations.assign(animations_.begin(), animations_.end());
    for (auto& a : animations)
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    // Empties the copies so no references linger between frames; clear leaves the capacity in
    // place.
    animators.clear();
    animations.clear();
}

} // namespace engine
