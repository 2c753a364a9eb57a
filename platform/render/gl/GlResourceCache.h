#pragma once
// The GPU side of the render model's assets: meshes, textures with pixels, and render textures
// as offscreen targets. Each asset's backendHandle names its entry here; handles carry this
// cache's own tag, so an asset that outlived an earlier renderer (the shared primitives do) is
// simply uploaded again.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlTexture.h"

namespace engine {
class Mesh;
class Texture;
class RenderTexture;
} // namespace engine

namespace engine::gl {

// How material textures are sampled (the quality settings' anisotropic filtering and texture
// quality).
struct TextureSampling {
    int anisotropy = 1;
    int skipLevels = 0;
};

class GlResourceCache {
public:
    GlResourceCache();
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // Null for a mesh that cannot be drawn (logged once per mesh version).
    const GlMesh* MeshFor(const Mesh& mesh);
    // The offscreen target of a render texture, made (or remade after a size change) on use.
    GlRenderTarget* TargetFor(RenderTexture& texture);
    // GL texture name to sample: a render texture's colour, or an uploaded image; 0 for none.
    // Material textures get a mipmap chain and the quality settings' sampling; UI pictures
    // (`mipmapped` false) one level, clamped. Uploaded again when the pixels change.
    unsigned TextureFor(const Texture& texture, bool mipmapped = true);

    // Applies to every material texture, now and as they are uploaded.
    void SetSampling(const TextureSampling& sampling);

    // Uploaded images (render targets not counted).
    size_t textureCount() const { return textures_.size(); }

    void Release(Mesh& mesh);
    void Release(Texture& texture);
    void ReleaseAll();

private:
    std::uint64_t claim(std::uint64_t& handle);
    bool owns(std::uint64_t handle) const { return (handle >> 40) == tag_; }
    std::uint64_t tag_;
    std::uint64_t next_ = 1;
    TextureSampling sampling_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GlMesh>> meshes_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GlRenderTarget>> targets_;
    std::unordered_map<std::uint64_t, std::unique_ptr<GlTexture>> textures_;
};

} // namespace engine::gl
