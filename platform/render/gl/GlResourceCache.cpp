/*
 * Keeps the GL objects behind assets, made on first use and held until released. A request claims
 * a handle stored in the asset, finds or creates the entry under it, and uploads again when the
 * asset's version differs from the one last sent. Meshes, render targets and images sit in
 * separate maps but draw their handles from one counter.
 */
#include "platform/render/gl/GlResourceCache.h"

#include <atomic>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

namespace engine::gl {

namespace {
// Starts at 1 so that a zero handle, whose tag bits are 0, belongs to no cache.
std::atomic<std::uint64_t> nextTag{1};
} // namespace

GlResourceCache::GlResourceCache() : tag_(nextTag++) {}
GlResourceCache::~GlResourceCache() = default;

std::uint64_t GlResourceCache::claim(std::uint64_t& handle) {
    // The tag sits from bit 40 up and the counter below it: tag 2 with counter 1 gives
    // 2199023255553, and shifting right by 40 gives 2 back. A handle with another cache's tag is
    // overwritten.
    if (!owns(handle)) handle = (tag_ << 40) | next_++;
    return handle;
}

const GlMesh* GlResourceCache::MeshFor(const Mesh& constMesh) {
    // The backend slot is ours to write even on the shared (const) primitives.
    Mesh& mesh = const_cast<Mesh&>(constMesh);
    // Must be worked out before the next line, which may assign a handle and inserts the entry.
    // After a Release the handle is still owned but its entry is gone, so this is false and the
    // mesh is uploaded again.
    const bool known = owns(mesh.backendHandle) && meshes_.count(mesh.backendHandle) != 0;
    auto& slot = meshes_[claim(mesh.backendHandle)];
    if (!slot) slot = std::make_unique<GlMesh>();
    if (!known || mesh.backendVersion != mesh.version()) {
        if (!slot->Upload(mesh)) {
            std::string error;
            mesh.Validate(error);
            Log::Error("Mesh '" + mesh.name() + "' cannot be drawn: " + error);
        }
        // Recorded even after a failed upload, so the same bad version is not retried and logged
        // on every draw.
        mesh.backendVersion = mesh.version();
    }
    return slot->indexCount() > 0 ? slot.get() : nullptr;
}

GlRenderTarget* GlResourceCache::TargetFor(RenderTexture& rt) {
    auto& slot = targets_[claim(rt.backendHandle)];
    if (!slot) slot = std::make_unique<GlRenderTarget>();
    if (!slot->Ensure(rt.width(), rt.height(), rt.depth() > 0)) return nullptr;
    rt.backendVersion = rt.version();
    return slot.get();
}

unsigned GlResourceCache::TextureFor(const Texture& constTexture, bool mipmapped) {
    // As with meshes, the backend slot is ours to write on a texture held const (a sprite's).
    Texture& texture = const_cast<Texture&>(constTexture);
    if (auto* rt = dynamic_cast<RenderTexture*>(&texture)) {
        GlRenderTarget* target = TargetFor(*rt);
        return target ? target->colorTexture() : 0;
    }
    const std::uint8_t* pixels = texture.rgbaPixels();
    // Checked before claiming, so an image without pixels leaves no empty entry behind.
    if (!pixels || texture.width() <= 0 || texture.height() <= 0) return 0;
    const bool known = owns(texture.backendHandle) && textures_.count(texture.backendHandle) != 0;
    auto& slot = textures_[claim(texture.backendHandle)];
    if (!slot) slot = std::make_unique<GlTexture>();
    if (!known || texture.backendVersion != texture.version() || slot->mipmapped() != mipmapped) {
        const bool smooth = texture.filterMode != FilterMode::Point;
        if (mipmapped) {
            slot->UploadMipmapped(texture.width(), texture.height(), pixels, smooth,
                                  texture.wrapMode != TextureWrapMode::Clamp);
            slot->SetSampling(sampling_.anisotropy, sampling_.skipLevels);
        } else {
            slot->Upload(texture.width(), texture.height(), GlTexture::Format::RGBA8, pixels,
                         smooth);
        }
        texture.backendVersion = texture.version();
    }
    return slot->id();
}

void GlResourceCache::SetSampling(const TextureSampling& sampling) {
    if (sampling.anisotropy == sampling_.anisotropy && sampling.skipLevels == sampling_.skipLevels)
        return;
    sampling_ = sampling;
    for (auto& [handle, texture] : textures_)
        texture->SetSampling(sampling_.anisotropy, sampling_.skipLevels);
}

void GlResourceCache::Release(Mesh& mesh) {
    if (owns(mesh.backendHandle)) meshes_.erase(mesh.backendHandle);
}

void GlResourceCache::Release(Texture& texture) {
    if (!owns(texture.backendHandle)) return;
    // The static type does not tell which map holds the entry; erasing an absent key does nothing.
    targets_.erase(texture.backendHandle);
    textures_.erase(texture.backendHandle);
}

void GlResourceCache::ReleaseAll() {
    meshes_.clear();
    targets_.clear();
    textures_.clear();
}

} // namespace engine::gl
