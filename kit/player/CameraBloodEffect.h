#pragma once
// CameraBloodEffect: blood on the lens of the main camera, as strong as bloodAmount (the health
// manager sets it). Its material carries the blood texture, the normal map that bends the view
// and the two strengths; the engine's screen overlay on the same camera draws it. Without a blood
// shader the picture is left as it is.
#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Texture.h"

namespace engine {
class Material;
class ScreenOverlay;
} // namespace engine

namespace Corvane {

class CameraBloodEffect : public engine::Behaviour {
    CORNER_COMPONENT(CameraBloodEffect, engine::Behaviour)
public:
    CameraBloodEffect();
    ~CameraBloodEffect() override;

    std::unique_ptr<engine::Material> material; // made from bloodShader on first use
    engine::Ref<engine::Texture> bloodTexture;
    engine::Ref<engine::Texture> bloodNormalMap;
    float bloodAmount = 0;
    float distortion = 1;
    std::string bloodShader; // the overlay shader's name; empty: no effect

    void Awake() override;
    // After the frame's game code, so this frame's amount is what is drawn.
    void LateUpdate() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ScreenOverlay> overlay_;
};

} // namespace Corvane
