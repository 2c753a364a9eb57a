#pragma once
// Bloom: Glow around bright areas.
#include "platform/core/Color.h"
#include "platform/render/PostEffect.h"

namespace engine {

class Bloom : public PostEffect {
    CORNER_COMPONENT(Bloom, PostEffect)
public:
    float threshold = 1.0f;       // brightness above which pixels glow
    float softKnee = 0.5f;        // 0..1, how softly the threshold starts
    Color color = Color::white(); // tint of the glow
    Bloom() { intensity = 1.0f; }
};

} // namespace engine
