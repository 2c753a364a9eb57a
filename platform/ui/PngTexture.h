#pragma once
// PngTexture: a PNG file as a texture the renderer samples (a material's texture, a screen
// overlay's picture), decoded like a UI sprite's picture. Loaded for Ref<Texture> fields that
// name a ".png" file.
#include "platform/render/Texture.h"
#include "platform/ui/Texture2D.h"

namespace engine {

class PngTexture final : public Texture {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    explicit PngTexture(Texture2D image);
    const std::uint8_t* rgbaPixels() const override;

private:
    Texture2D image_;
};

} // namespace engine
