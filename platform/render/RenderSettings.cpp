/*
 * Turns distance into fog visibility and restores the default look.
 */
#include "platform/render/RenderSettings.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace engine {

float RenderSettings::FogFactor(float distance) {
    if (!fog) return 1.0f;
    switch (fogMode) {
    case FogMode::Linear: {
        float span = fogEndDistance - fogStartDistance;
        // Avoids dividing by zero: the fog becomes a hard edge at the start distance.
        if (span <= 0) return distance < fogStartDistance ? 1.0f : 0.0f;
        return Mathf::Clamp01((fogEndDistance - distance) / span);
    }
    case FogMode::Exponential:
        return Mathf::Clamp01(std::exp(-fogDensity * distance));
    case FogMode::ExponentialSquared: {
        // Density 0.01 at distance 100 gives d = 1 and about 0.37 visibility.
        float d = fogDensity * distance;
        return Mathf::Clamp01(std::exp(-d * d));
    }
    }
    return 1.0f;
}

// Keep these values equal to the header's initialisers, or scenes after an unload would start
// differently from the first.
void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
    ambientIntensity = 1.0f;
    skyboxColor = {0.19215687f, 0.3019608f, 0.4745098f, 1.0f};
}

} // namespace engine
