#pragma once
// SceneRenderSettings: a scene's fog, ambient light and sky colour, written into RenderSettings
// when the component is enabled (scene start) and again by Apply(). One per scene; with none the
// defaults hold.
#include "platform/object/Component.h"
#include "platform/render/RenderSettings.h"

namespace engine {

class SceneRenderSettings : public Behaviour {
    CORNER_COMPONENT(SceneRenderSettings, Behaviour)
public:
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    float ambientIntensity = 1.0f;
    Color skyboxColor{0.19215687f, 0.3019608f, 0.4745098f, 1.0f};

    void Apply();
    void OnEnable() override;
};

} // namespace engine
