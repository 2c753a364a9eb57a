#pragma once
// Texture2D: the one texture with pixels of its own — a PNG under assets/ (a material's texture,
// a UI sprite's picture, a screen overlay), an image inside a model file, or pixels made in
// code. RGBA8, bottom row first, so texture coordinate (0, 0) is the bottom-left pixel. The
// renderer uploads it through the backend slot of `Texture`.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Texture2D final : public Texture {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    Texture2D() = default;
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgbaBottomUp);
    // Moves the pixels, name and sampling; the GPU copy stays with the source (and goes with it),
    // the new texture is uploaded on first use.
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(Texture2D&& other) noexcept;

    bool empty() const { return width() == 0 || height() == 0; }
    // RGBA, 8 bits a channel, width*height*4 bytes, bottom row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const std::uint8_t* rgbaPixels() const override {
        return pixels_.empty() ? nullptr : pixels_.data();
    }
    // x from the left, y from the bottom; clamped to the edges. Clear for an empty texture.
    Color32 GetPixel(int x, int y) const;

    // Decodes a PNG file. A file that cannot be read is logged as an error naming it, and the
    // texture is left empty; `error` (when given) receives the reason.
    static Texture2D LoadPNG(const std::string& path, std::string* error = nullptr);
    // New pixels (a size that does not match them is logged and changes nothing).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgbaBottomUp);

    std::string path;

private:
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
