#pragma once
// PostEffect: the base of the full-screen effects placed on a camera's object (Vignette, Blur,
// ColorGrading, Grain, ChromaticAberration, Bloom, MotionBlur, AmbientOcclusion). Each is a
// component with its parameters; the backend runs the enabled ones of a camera in component order
// (Camera::postEffects). `intensity` 0 leaves the picture as it is; 1 is the full effect.
#include "platform/object/Component.h"

namespace engine {

class Camera;

class PostEffect : public Behaviour {
    CORNER_COMPONENT(PostEffect, Behaviour)
public:
    float intensity = 1.0f;

    // The camera on the same object; an effect without one does nothing.
    Camera* camera() const;

    void OnEnable() override;
    void OnDisable() override;
    ~PostEffect() override;

protected:
    PostEffect() = default;
};

} // namespace engine
