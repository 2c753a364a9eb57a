#pragma once
// Keeps a prompt that the view offers (a button anchored to the bottom of its canvas, below the
// crosshair) clear of the crosshair and of the thing it is offered for: where that thing's
// screen box reaches down over the prompt's place, as a sign does at close range, the prompt
// moves down to just below it, and back up to its own place when there is room again. Distances
// are canvas units, so they scale with the UI.
//
// The prompt's own place is the anchored position the scene gives it; each frame it is active
// the component sets the y of its anchored position: the own place, or lower, never below
// `lowest`. A thing that fills the view down to the bottom edge leaves the prompt at `lowest`.
#include <vector>

#include "platform/object/Component.h"

namespace engine {

class RectTransform;

class PromptPlacement final : public Behaviour {
    CORNER_COMPONENT(PromptPlacement, Behaviour)
public:
    // What the prompt is offered for; the active ones' renderers in front of the main camera
    // are kept clear.
    std::vector<Ref<GameObject>> clearOf;
    float gap = 12.0f;    // kept free above the prompt, below the crosshair and below the box
    float lowest = 8.0f;  // the lowest bottom edge it may take

    // The prompt's own y (its bottom edge above the canvas's bottom, for a bottom anchor).
    float home() const { return home_; }

    void Awake() override;
    void LateUpdate() override;

private:
    bool ScreenBottomOf(float& bottom) const; // canvas units from the canvas's bottom
    float home_ = 0.0f;
};

} // namespace engine
