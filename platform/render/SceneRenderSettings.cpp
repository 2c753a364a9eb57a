/*
 * Copies one component's fog, ambient and sky values into the static RenderSettings. OnEnable runs
 * Apply() once; a field changed later has no effect there until Apply() runs again. Odd fog values
 * are logged, but they never stop the copy.
 */
#include "platform/render/SceneRenderSettings.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(FogMode, {"Linear", FogMode::Linear}, {"Exponential", FogMode::Exponential},
            {"ExponentialSquared", FogMode::ExponentialSquared});

CORNER_REGISTER(SceneRenderSettings) {
    t.Field("fog", &SceneRenderSettings::fog);
    t.Field("fogColor", &SceneRenderSettings::fogColor);
    t.Field("fogMode", &SceneRenderSettings::fogMode);
    t.Field("fogDensity", &SceneRenderSettings::fogDensity);
    t.Field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    t.Field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    t.Field("ambientLight", &SceneRenderSettings::ambientLight);
    t.Field("ambientIntensity", &SceneRenderSettings::ambientIntensity);
    t.Field("skyboxColor", &SceneRenderSettings::skyboxColor);
    t.Method("Apply", &SceneRenderSettings::Apply);
}

void SceneRenderSettings::OnEnable() {
    // The system resets the settings when this scene unloads.
    Apply();
}

void SceneRenderSettings::Apply() {
    if (fogDensity < 0)
        Log::Warning("SceneRenderSettings '" + name() + "': fogDensity " +
                     std::to_string(fogDensity) + " is negative; fog uses 0");
    // Equal distances count too: start 50 and end 50 warns. The check applies to Linear mode only,
    // and both distances are still written unchanged below.
    if (fogMode == FogMode::Linear && fogEndDistance <= fogStartDistance)
        Log::Warning("SceneRenderSettings '" + name() +
                     "': linear fog ends before it starts; everything past the start is fogged");
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    // Only the written value is corrected: with fogDensity -0.02, RenderSettings gets 0 while the
    // field keeps -0.02, so each further Apply() warns again.
    RenderSettings::fogDensity = fogDensity < 0 ? 0 : fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::skyboxColor = skyboxColor;
}

} // namespace engine
