#pragma once
// MotionBlur: Camera motion blur. Data only for now: the GL backend does not draw it.
#include "platform/render/PostEffect.h"

namespace engine {

class MotionBlur : public PostEffect {
    CORNER_COMPONENT(MotionBlur, PostEffect)
public:
    float shutterAngle = 270.0f; // degrees, 0..360
    int sampleCount = 10;        // samples along the motion
    MotionBlur() { intensity = 1.0f; }
};

} // namespace engine
