#pragma once
// AmbientOcclusion: darkens creases and corners. Data only for now: the GL backend does not draw
// it.
#include "platform/render/PostEffect.h"

namespace engine {

class AmbientOcclusion : public PostEffect {
    CORNER_COMPONENT(AmbientOcclusion, PostEffect)
public:
    float radius = 0.3f; // world units
    AmbientOcclusion() { intensity = 1.0f; }
};

} // namespace engine
