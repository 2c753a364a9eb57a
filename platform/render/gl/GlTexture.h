#pragma once
// A 2D texture on the GPU: RGBA8 images (sprites, UI) or one-channel coverage (the glyph atlas).
#include <cstdint>

namespace engine::gl {

class GlTexture {
public:
    enum class Format { RGBA8, R8 };
    GlTexture() = default;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();
    // Rows bottom-up, as GL expects. Replaces the whole image.
    void Upload(int width, int height, Format format, const std::uint8_t* pixels,
                bool smooth = true);
    void Bind(int unit) const;
    void Release();
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace engine::gl
