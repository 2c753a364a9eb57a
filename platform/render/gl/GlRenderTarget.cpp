/*
 * Owns an offscreen framebuffer with a colour texture, optional depth-stencil and an optional
 * multisampled twin. Ensure comes first and rebuilds only when the size, depth or sample count
 * changes. Drawing goes to the twin when there is one, and Resolve copies its colour into the
 * texture that BindColor offers, so it must run between drawing and sampling. Without a twin, Bind
 * and BindResolved reach the same framebuffer and Resolve does nothing.
 */
#include "platform/render/gl/GlRenderTarget.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/gl/GlApi.h"

namespace engine::gl {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    // Zeroed names let Release run twice without deleting twice, and a zero fbo_ makes the next
    // Ensure rebuild.
    fbo_ = color_ = depth_ = 0;
    msFbo_ = msColor_ = msDepth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool GlRenderTarget::Ensure(int width, int height, bool depth, int samples) {
    if (width <= 0 || height <= 0) return false;
    // Counts of 0 and 1 both mean no multisampling; folding them together avoids a rebuild when a
    // caller switches between them.
    samples = samples > 1 ? samples : 0;
    if (fbo_ && width == width_ && height == height_ && depth == hasDepth_ && samples == samples_)
        return true;
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Null data only reserves storage, so the contents are undefined until something clears or
    // draws.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Render target " + std::to_string(width) + "x" + std::to_string(height) +
                   " is incomplete (status " + std::to_string(status) + ")");
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    hasDepth_ = depth;
    // Refused sample counts leave a plain target; samples_ keeps the count asked for, so it is not
    // asked again every frame.
    samples_ = samples;
    // Runs after the fields above are set because it reads width_, height_ and hasDepth_. Its
    // result can be ignored: without a twin, Bind falls back to fbo_.
    if (samples > 1) ensureMultisampled(samples);
    return true;
}

bool GlRenderTarget::ensureMultisampled(int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // With 8 asked for and a limit of 4, the twin gets 4 while samples_ stays 8, so the next
    // Ensure with 8 still matches.
    samples = std::min(samples, static_cast<int>(most));
    if (samples <= 1) return false;
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    // The attachments of a framebuffer must agree in sample count, so the twin needs its own depth
    // buffer and cannot share depth_.
    if (hasDepth_) {
        glGenRenderbuffers(1, &msDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width_,
                                         height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  msDepth_);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Warning("Anti-aliasing with " + std::to_string(samples) +
                 " samples is not available here; drawing without it");
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
    return false;
}

void GlRenderTarget::BindResolved() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

void GlRenderTarget::Resolve(int x, int y, int width, int height) const {
    if (!msFbo_) return;
    // Blits obey the scissor; the whole rectangle is wanted.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Resolving samples allows no scaling, so both rectangles are the same. Only colour is copied;
    // depth stays in the twin.
    glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the twin again for both reading and drawing, so drawing can go on after the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void GlRenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : fbo_); }

// Offers the single-sample texture and leaves the given unit active for later texture calls.
void GlRenderTarget::BindColor(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, color_);
}

} // namespace engine::gl
