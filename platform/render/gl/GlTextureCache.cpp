/*
 * Keeps one GL texture per image object address, uploading again in Get when the recorded pixel
 * pointer or size differs and erasing in EndFrame the entries whose frame stamp has grown too old.
 */
#include "platform/render/gl/GlTextureCache.h"

#include "platform/ui/Texture2D.h"

namespace engine::gl {

unsigned GlTextureCache::Get(const Texture2D& t) {
    // Both factors are widened to size_t before multiplying, so a large image does not overflow
    // int.
    if (t.empty() ||
        t.pixels().size() < static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4)
        return 0;
    Entry& e = entries_[&t];
    // A different pixel buffer or size at the same address is a new image.
    if (!e.texture || e.data != t.pixels().data() || e.width != t.width() ||
        e.height != t.height()) {
        if (!e.texture) e.texture = std::make_unique<GlTexture>();
        e.texture->Upload(t.width(), t.height(), GlTexture::Format::RGBA8, t.pixels().data());
        e.data = t.pixels().data();
        e.width = t.width();
        e.height = t.height();
    }
    e.lastUsed = frame_;
    return e.texture->id();
}

void GlTextureCache::EndFrame(int frames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With the default of 600, an entry stamped in frame 0 survives until the counter reaches
        // 601.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(frames))
            it = entries_.erase(it);
        else
            ++it;
    }
}

void GlTextureCache::Release() { entries_.clear(); }

} // namespace engine::gl
