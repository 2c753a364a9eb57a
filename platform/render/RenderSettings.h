#pragma once
// RenderSettings: the scene-wide look — fog, ambient light and the sky colour that Skybox
// cameras clear to. Static, as in mainstream engines; a scene sets them with a
// SceneRenderSettings component, and they return to these defaults whenever a scene unloads.
#include "platform/core/Color.h"

namespace engine {

// Mainstream values.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;      // Exponential and ExponentialSquared
    static inline float fogStartDistance = 0.0f; // Linear
    static inline float fogEndDistance = 300.0f; // Linear
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    static inline Color skyboxColor{0.19215687f, 0.3019608f, 0.4745098f, 1.0f};

    // How much of a surface at `distance` from the camera the fog leaves visible (1 = clear,
    // 0 = all fog), by the current mode; 1 with fog off. The backend uses the same formulas.
    static float FogFactor(float distance);

    static void Reset();
};

} // namespace engine
