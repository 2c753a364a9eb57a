#pragma once
// Group settings for a UI subtree: alpha multiplies every graphic below, interactable false
// disables every control below, blocksRaycasts false lets the pointer pass through the subtree.
// ignoreParentGroups makes this group start afresh instead of combining with groups above it.
#include "platform/object/Component.h"

namespace engine {

class CanvasGroup final : public Behaviour {
    CORNER_COMPONENT(CanvasGroup, Behaviour)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on an object and its ancestors.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& go);
    // Combines this group into the effect of the groups above it.
    Effect Apply(const Effect& above) const;
};

} // namespace engine
