/*
 * Folds the group settings along an object's line of ancestors into one effect. EffectOn walks
 * from the root down and passes the running result through Apply.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::Effect CanvasGroup::Apply(const Effect& above) const {
    // A disabled group changes nothing, not even through ignoreParentGroups.
    if (!enabled()) return above;
    const float a = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
    Effect e = ignoreParentGroups ? Effect{} : above;
    // Alphas multiply, so 0.5 under 0.5 gives 0.25; the flags can only be switched off by a group
    // further down.
    e.alpha *= a;
    e.interactable = e.interactable && interactable;
    e.blocksRaycasts = e.blocksRaycasts && blocksRaycasts;
    return e;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &go; g; g = detail::ParentOf(*g))
        chain.push_back(g);
    Effect e;
    // The chain was gathered upwards, so it is read in reverse: a group that ignores its parents
    // must discard what came from above, not what follows below.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (CanvasGroup* group : (*it)->GetComponents<CanvasGroup>())
            e = group->Apply(e);
    return e;
}

} // namespace engine
