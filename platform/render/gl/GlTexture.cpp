/*
 * Owns one GL texture and loads it either as a single level or with a full mipmap chain. Both
 * uploads reuse the texture name and record the size and level count, which SetSampling later
 * relies on, so it has to follow a mipmapped upload. Uploads and SetSampling bind to whichever
 * texture unit is active, while Bind selects its own.
 */
#include "platform/render/gl/GlTexture.h"

#include <algorithm>
#include <cstring>

#include "platform/render/gl/GlApi.h"

#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace engine::gl {

GlTexture::~GlTexture() { Release(); }

void GlTexture::Release() {
    if (id_) glDeleteTextures(1, &id_);
    id_ = 0;
    width_ = height_ = 0;
}

void GlTexture::Upload(int width, int height, Format format, const std::uint8_t* pixels,
                       bool smooth) {
    // An empty size is ignored and the previous image stays.
    if (width <= 0 || height <= 0) return;
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed. With GL's default alignment of 4, a 5-pixel R8 row would be read as
    // 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format == Format::R8)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width_ = width;
    height_ = height;
    levels_ = 1;
    mipmapped_ = false;
}

void GlTexture::UploadMipmapped(int width, int height, const std::uint8_t* pixels, bool smooth,
                                bool repeat) {
    if (width <= 0 || height <= 0) return;
    if (!id_) glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The smaller levels are derived from level 0, so this must follow its upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    width_ = width;
    height_ = height;
    levels_ = 1;
    mipmapped_ = true;
    // Counts halvings of the longer side down to 1: 256x64 gives 9 levels.
    for (int side = std::max(width, height); side > 1; side /= 2)
        ++levels_;
}

void GlTexture::SetSampling(int anisotropy, int skipLevels) {
    if (!id_ || levels_ <= 1) return;
    glBindTexture(GL_TEXTURE_2D, id_);
    // Raising the base level skips the largest images; the clamp always leaves the smallest one,
    // so 9 levels allow a skip of at most 8.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::clamp(skipLevels, 0, levels_ - 1));
    const float most = MaxAnisotropy();
    if (most > 1)
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::clamp(static_cast<float>(anisotropy), 1.0f, most));
}

float GlTexture::MaxAnisotropy() {
    // Worked out on the first call, which needs a current GL context, then kept for the life of
    // the process. A result of 1 means no support, and SetSampling then leaves anisotropy alone.
    static const float most = [] {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint i = 0; i < count; ++i) {
            const char* name =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            if (name && (std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0 ||
                         std::strcmp(name, "GL_ARB_texture_filter_anisotropic") == 0)) {
                GLfloat v = 1;
                glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &v);
                return std::max(v, 1.0f);
            }
        }
        return 1.0f;
    }();
    return most;
}

void GlTexture::Bind(int unit) const {
    // The chosen unit stays active afterwards, so later texture binds land on it.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id_);
}

} // namespace engine::gl
