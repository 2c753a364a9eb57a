#pragma once
// Grain: Film grain noise (CCTV monitors, horror).
#include "platform/render/PostEffect.h"

namespace engine {

class Grain : public PostEffect {
    CORNER_COMPONENT(Grain, PostEffect)
public:
    float size = 1.0f;    // grain size in pixels
    bool colored = false; // coloured rather than grey noise
    Grain() { intensity = 0.3f; }
};

} // namespace engine
