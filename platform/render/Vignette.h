#pragma once
// Vignette: darkens the picture towards its edges (pain, fear). The GL backend draws it as a
// full-screen pass.
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/PostEffect.h"

namespace engine {

class Vignette : public PostEffect {
    CORNER_COMPONENT(Vignette, PostEffect)
public:
    float smoothness = 0.4f;              // edge softness, 0..1
    float roundness = 1.0f;               // 1 = circular, lower follows the screen's shape
    Color color = Color::black();         // the colour the edges fade to
    Vector2 center = Vector2(0.5f, 0.5f); // viewport point the vignette centres on
    Vignette() { intensity = 0.4f; }
};

} // namespace engine
