#pragma once
// An offscreen colour + depth target (render textures, post-effect ping-pong, the hidden-window
// path). Resizing keeps the object and reallocates its storage.
namespace engine::gl {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();
    // False (and logged) when the driver rejects the attachment combination.
    bool Ensure(int width, int height, bool depth = true);
    void Bind() const;
    void BindColor(int unit) const;
    void Release();
    bool valid() const { return fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return color_; }

private:
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool hasDepth_ = false;
};

} // namespace engine::gl
