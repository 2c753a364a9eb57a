#pragma once
// ChromaticAberration: splits the colour channels towards the edges (jump scares). `intensity`
// 0..1.
#include "platform/render/PostEffect.h"

namespace engine {

class ChromaticAberration : public PostEffect {
    CORNER_COMPONENT(ChromaticAberration, PostEffect)
public:
    ChromaticAberration() { intensity = 0.5f; }
};

} // namespace engine
