#pragma once
// Blur: blurs the whole picture (menus over the game, dizziness). The GL backend draws it as
// separable Gaussian passes; `intensity` blends the blurred picture over the sharp one.
#include "platform/render/PostEffect.h"

namespace engine {

class Blur : public PostEffect {
    CORNER_COMPONENT(Blur, PostEffect)
public:
    float radius = 4.0f; // blur radius in pixels of a 1080-line target (scaled with the target)
    int iterations = 2;  // blur passes, 1..8; more is smoother and slower
    Blur() { intensity = 1.0f; }
};

} // namespace engine
