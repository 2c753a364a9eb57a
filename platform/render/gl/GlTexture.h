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
    // A material's texture: RGBA8 with a full mipmap chain, wrapped or clamped.
    void UploadMipmapped(int width, int height, const std::uint8_t* pixels, bool smooth,
                         bool repeat);
    // Mipmapped textures only. `anisotropy` 1 is off (and is all a driver without the
    // anisotropic-filtering extension gets); `skipLevels` leaves out the largest mip levels
    // (texture quality: 1 half resolution, 2 quarter...), never past the smallest.
    void SetSampling(int anisotropy, int skipLevels);
    // The driver's largest anisotropy, 1 without the extension.
    static float MaxAnisotropy();
    void Bind(int unit) const;
    void Release();
    unsigned id() const { return id_; }
    bool mipmapped() const { return mipmapped_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned id_ = 0;
    int width_ = 0, height_ = 0;
    int levels_ = 1;
    bool mipmapped_ = false;
};

} // namespace engine::gl
