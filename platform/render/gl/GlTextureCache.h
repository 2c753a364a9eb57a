#pragma once
// GPU copies of the images the frame samples: UI sprites' PNG pixels, uploaded on first use and
// again when their pixels change. Entries not used for a while are dropped, so sprites freed by
// a scene change do not keep GPU memory.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/GlTexture.h"

namespace engine {
class Texture2D;
}

namespace engine::gl {

class GlTextureCache {
public:
    // The GL texture name for the pixels; 0 for an empty image.
    unsigned Get(const Texture2D& texture);
    // Called once a frame: forgets entries unused for `frames` frames.
    void EndFrame(int frames = 600);
    void Release();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::unique_ptr<GlTexture> texture;
        const std::uint8_t* data = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t frame_ = 0;
};

} // namespace engine::gl
