#pragma once
// ColorGrading: saturation, contrast, brightness and a tint (greyscale on death, pain). The GL
// backend draws it as a full-screen pass; `intensity` blends the graded picture over the original.
#include "platform/core/Color.h"
#include "platform/render/PostEffect.h"

namespace engine {

class ColorGrading : public PostEffect {
    CORNER_COMPONENT(ColorGrading, PostEffect)
public:
    float saturation = 1.0f;            // 0 grey, 1 unchanged, 2 doubled
    float contrast = 1.0f;              // 0 flat grey, 1 unchanged, 2 doubled
    float brightness = 1.0f;            // multiplier: 0 black, 1 unchanged
    Color colorFilter = Color::white(); // multiplied into the picture
    ColorGrading() { intensity = 1.0f; }
};

} // namespace engine
