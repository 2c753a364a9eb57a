#pragma once
// ScreenOverlay: a picture laid over the camera's whole image (blood on the lens, dirt, frost),
// optionally bending the image under it by a normal map. `amount` 0 shows nothing, 1 the picture
// at its own alpha; `distortion` scales the bend. The GL backend draws it as a full-screen pass;
// headless runs keep the values only.
#include "platform/object/Ref.h"
#include "platform/render/PostEffect.h"
#include "platform/render/Texture.h"

namespace engine {

class ScreenOverlay : public PostEffect {
    CORNER_COMPONENT(ScreenOverlay, PostEffect)
public:
    Ref<Texture> texture;   // the picture (RGBA, stretched over the view); none: only the bend
    Ref<Texture> normalMap; // tangent-space normals in red/green; none: no bend
    float amount = 0.0f;
    float distortion = 1.0f;
};

} // namespace engine
