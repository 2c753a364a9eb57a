#pragma once
// An offscreen colour + depth target (render textures, post-effect ping-pong, the hidden-window
// path). Resizing keeps the object and reallocates its storage. With samples > 1 drawing goes to
// a multisampled buffer (MSAA) and Resolve() brings it into the colour texture that is sampled,
// read back and shown; a driver that refuses the sample count gets a plain target instead.
namespace engine::gl {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();
    // False (and logged) when the driver rejects the attachment combination.
    bool Ensure(int width, int height, bool depth = true, int samples = 0);
    // Where drawing goes: the multisampled buffer when there is one.
    void Bind() const;
    // The single-sample colour texture's framebuffer (post passes write here).
    void BindResolved() const;
    // Multisampled targets: the rectangle's samples averaged into the colour texture.
    void Resolve(int x, int y, int width, int height) const;
    bool multisampled() const { return msFbo_ != 0; }
    void BindColor(int unit) const;
    void Release();
    bool valid() const { return fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return fbo_; }
    unsigned colorTexture() const { return color_; }

private:
    bool ensureMultisampled(int samples);
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool hasDepth_ = false;
};

} // namespace engine::gl
