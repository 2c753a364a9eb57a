#pragma once
// Decoded pixels of a PNG under assets/ (no GPU state here; the renderer uploads them).
// Rows are stored bottom row first, so texture coordinate (0, 0) is the bottom-left pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"

namespace engine {

class Texture2D final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    const std::string& name() const override { return name_; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // RGBA, 8 bits a channel, width*height*4 bytes, bottom row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // x from the left, y from the bottom; clamped to the edges. Clear for an empty texture.
    Color32 GetPixel(int x, int y) const;

    // Decodes a PNG file. A file that cannot be read is an error naming it, and the texture is
    // left empty.
    static Texture2D LoadPNG(const std::string& path);
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgbaBottomUp);

    Texture2D() = default;
    Texture2D(Texture2D&& other) noexcept;
    Texture2D& operator=(Texture2D&& other) noexcept;
    std::string path;

private:
    std::string name_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

} // namespace engine
