#pragma once
// Shadow maps for one camera: a depth atlas with a tile per split of the directional light's
// cascade and one per shadowed spot light (the nearest two). Each tile is drawn from the light
// with the opaque objects that cast shadows; the lit program then compares against it with the
// hardware's depth comparison, one tap for hard edges or a 3x3 filtered kernel for soft ones.
// Point lights throw no shadows.
#include <string>
#include <vector>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector4.h"
#include "platform/render/gl/FrameDesc.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlShader.h"

namespace engine::gl {

class GlShadowMaps {
public:
    static constexpr int kMaxTiles = 6;
    static constexpr int kMaxSpots = 2;
    static constexpr int kMaxCascades = 4;

    struct Tile {
        Matrix4x4 viewProj;       // the light's view of the tile
        Matrix4x4 lookup;         // world → atlas (u, v, depth), all in 0..1
        Vector4 rect;             // the tile in atlas coordinates (u0, v0, u1, v1)
        float normalOffset = 0;   // world units (spot lights: per unit of distance)
        int x = 0, y = 0, size = 0; // pixels in the atlas
        std::uint32_t mask = 0xFFFFFFFFu; // the light's culling mask: who casts into it
    };

    GlShadowMaps() = default;
    GlShadowMaps(const GlShadowMaps&) = delete;
    GlShadowMaps& operator=(const GlShadowMaps&) = delete;
    ~GlShadowMaps();

    bool Init(std::string& error);
    // Streams the casters' records through `shared` (the renderer's) instead of a buffer of
    // its own.
    void ShareInstances(GlInstanceBuffer& shared) { instances_ = &shared; }
    void Release();

    // Plans the tiles for the camera's light table (lights in the order the lit program sees
    // them) and, with `submit`, draws them. Fills one entry per light for the lit program:
    // x first tile + 1 (0: no shadow), y tile count, z strength, w 1 for filtered edges.
    // Returns the caster draw calls made.
    int Render(const FrameDesc& frame, const ViewItem& view, const LightItem* const* lights,
               int lightCount, Vector4* lightShadow, bool submit);

    int tileCount() const { return tileCount_; }
    // Casters drawn into the last Render's tiles, an object counted once per tile.
    int casterCount() const { return casterCount_; }
    const Tile& tile(int i) const { return tiles_[i]; }
    // The view depth (distance along the camera's forward) where each cascade ends.
    const Vector4& cascadeFar() const { return cascadeFar_; }
    Vector2 texel() const { return texel_; }
    unsigned texture() const { return depth_; }

private:
    bool ensureAtlas(int tileSize, int cols, int rows);
    void planCascades(const ViewItem& view, const LightItem& light, const ShadowSettings& s,
                      int first, int count, int size);
    void planSpot(const LightItem& light, int index, int size);
    void placeTile(int index, int cols, int size);
    int drawTile(const FrameDesc& frame, const Tile& tile);

    GlShader caster_;
    Uniform casterViewProj_;
    GlInstanceBuffer ownInstances_;
    // The scene pass's stream, shared so each mesh's vertex array keeps one instance source.
    GlInstanceBuffer* instances_ = &ownInstances_;
    // Per-tile scratch kept between frames.
    std::vector<int> casters_;
    std::vector<InstanceRecord> records_;
    unsigned fbo_ = 0, depth_ = 0;
    int atlasW_ = 0, atlasH_ = 0, maxTexture_ = 0;
    Tile tiles_[kMaxTiles];
    int tileCount_ = 0;
    int casterCount_ = 0;
    Vector4 cascadeFar_;
    Vector2 texel_;
};

} // namespace engine::gl
