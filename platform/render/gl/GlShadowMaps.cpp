/*
 * Chooses which lights get shadows, gives each a tile of one depth atlas and draws the casters
 * into it from the light's side. Render drives a frame: it picks lights, sizes the atlas, places
 * the tiles, then computes their matrices and, when asked, draws them. The order matters, because
 * tile rectangles are fractions of the atlas size and the lookup matrices are built from those
 * rectangles. Tiles of the directional light come first and spot lights follow. Without a caster
 * program built by Init, Render reports no shadows.
 */
#include "platform/render/gl/GlShadowMaps.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlFrustum.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlShaderSources.h"

namespace engine::gl {

namespace {

// How far behind the camera's slice a directional map reaches for casters (a shelf behind the
// player still shades the aisle in front of it).
constexpr float kCasterReach = 60;

bool inMask(std::uint32_t mask, int layer) {
    // The range check comes first because shifting a 32-bit value by 32 or more is undefined; a
    // layer outside 0..31 is in no mask.
    return layer >= 0 && layer < 32 && ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// NDC → the tile's rectangle of the atlas, depth → 0..1.
Matrix4x4 tileLookup(const Vector4& r) {
    Matrix4x4 b = Matrix4x4::identity();
    const float sx = r.z - r.x, sy = r.w - r.y;
    // Scale by half the width, then shift to the middle. For a tile spanning u 0.5 to 1, sx is
    // 0.5, so x = -1 gives -0.25 + 0.75 = 0.5 and x = 1 gives 1.
    b(0, 0) = sx * 0.5f;
    b(0, 3) = r.x + sx * 0.5f;
    b(1, 1) = sy * 0.5f;
    b(1, 3) = r.y + sy * 0.5f;
    b(2, 2) = 0.5f;
    b(2, 3) = 0.5f;
    return b;
}

// A rotation looking along `dir` (no translation).
Matrix4x4 lightRotation(const Vector3& dir) {
    // An almost vertical light is nearly parallel to the usual up vector, which would leave the
    // sideways axis undefined, so forward stands in for it.
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    return Matrix4x4::LookAt(Vector3(), dir, up).inverse();
}

} // namespace

GlShadowMaps::~GlShadowMaps() { Release(); }

bool GlShadowMaps::Init(std::string& error) {
    if (!caster_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error))
        return false;
    casterViewProj_ = caster_.Find("uViewProj");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture_);
    // Falls back to 2048 if the query yields nothing usable, since Render divides this limit among
    // the atlas columns.
    if (maxTexture_ <= 0) maxTexture_ = 2048;
    return true;
}

void GlShadowMaps::Release() {
    caster_.Release();
    ownInstances_.Release();
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    // Zeroed names make a second Release harmless and force ensureAtlas to build again.
    fbo_ = depth_ = 0;
    atlasW_ = atlasH_ = 0;
    tileCount_ = 0;
}

bool GlShadowMaps::ensureAtlas(int tileSize, int cols, int rows) {
    const int w = tileSize * cols, h = tileSize * rows;
    // Only the pixel size is compared; where each tile lies is worked out again in every Render
    // that gets this far.
    if (depth_ && w == atlasW_ && h == atlasH_) return true;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
    atlasW_ = atlasH_ = 0;
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison: each tap blends four depth tests (smooth edges).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of the depth test rather than the
    // stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off; desktop GL
    // may otherwise call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("Shadow atlas " + std::to_string(w) + "x" + std::to_string(h) +
                   " is incomplete (status " + std::to_string(status) + "); shadows are off");
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &depth_);
        fbo_ = depth_ = 0;
        return false;
    }
    atlasW_ = w;
    atlasH_ = h;
    return true;
}

void GlShadowMaps::placeTile(int index, int cols, int size) {
    // Tiles fill the grid row by row: index 4 with 3 columns of 1024 pixels lands at x 1024, y
    // 1024. The atlas size must already be set, as the rectangle is divided by it.
    Tile& t = tiles_[index];
    t.x = (index % cols) * size;
    t.y = (index / cols) * size;
    t.size = size;
    // Half a texel in from the edge, so filtered taps never read a neighbour.
    const float u0 = (static_cast<float>(t.x) + 0.5f) / static_cast<float>(atlasW_);
    const float v0 = (static_cast<float>(t.y) + 0.5f) / static_cast<float>(atlasH_);
    const float u1 = (static_cast<float>(t.x + size) - 0.5f) / static_cast<float>(atlasW_);
    const float v1 = (static_cast<float>(t.y + size) - 0.5f) / static_cast<float>(atlasH_);
    t.rect = {u0, v0, u1, v1};
}

void GlShadowMaps::planCascades(const ViewItem& view, const LightItem& light,
                                const ShadowSettings& s, int first, int count, int size) {
    Matrix4x4 invViewProj;
    if (!Matrix4x4::TryInverse(view.projection * view.view, invViewProj)) return;
    Vector3 nearC[4], farC[4];
    const float xs[4] = {-1, 1, 1, -1}, ys[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        // GL clip space puts the near plane at z = -1 and the far plane at z = 1; both arrays use
        // the same corner order, so equal indices share a frustum edge.
        nearC[k] = invViewProj.MultiplyPoint({xs[k], ys[k], -1});
        farC[k] = invViewProj.MultiplyPoint({xs[k], ys[k], 1});
    }
    auto depthOf = [&](const Vector3& p) { return view.view.MultiplyPoint3x4(p).z; };
    const float n0 = depthOf(nearC[0]), f0 = depthOf(farC[0]);
    // Shadows end at the shadow distance or the far plane, whichever is nearer, but at least 0.01
    // beyond the near plane so the range is never empty.
    const float last = std::max(n0 + 0.01f, std::min(f0, std::max(s.distance, 0.1f)));
    float splits[kMaxCascades + 1];
    splits[0] = n0;
    for (int c = 1; c <= count; ++c) {
        const float t = static_cast<float>(c) / static_cast<float>(count);
        const float uniform = n0 + (last - n0) * t;
        // Logarithmic splits favour detail near the camera and uniform ones spread it evenly; the
        // result leans 60% to the former. From 0.5 to 50 with two cascades, the middle split is
        // uniform 25.25, logarithmic 5, blended 13.1. The 0.05 floor keeps the division and the
        // power valid when the near depth is zero or negative.
        const float logarithmic = std::max(n0, 0.05f) * std::pow(last / std::max(n0, 0.05f), t);
        splits[c] = Mathf::Lerp(uniform, logarithmic, 0.6f);
    }
    // Pins the last split exactly, free of rounding from the blend.
    splits[count] = last;
    float far4[4] = {0, 0, 0, 0};
    // A zero direction cannot be normalised, so forward is used instead.
    const Vector3 dir =
        light.direction.sqrMagnitude() > 0 ? light.direction.normalized() : Vector3::forward();
    const Matrix4x4 rot = lightRotation(dir);
    for (int c = 0; c < count; ++c) {
        far4[c] = splits[c + 1];
        Vector3 corners[8];
        for (int k = 0; k < 4; ++k) {
            const Vector3 ray = farC[k] - nearC[k];
            const float span = std::max(f0 - n0, 1e-4f);
            // View depth grows linearly along a frustum edge, so a depth fraction is also a
            // position fraction: with near 1 and far 101, a split at 26 lies a quarter of the way
            // along.
            corners[k] = nearC[k] + ray * ((splits[c] - n0) / span);
            corners[k + 4] = nearC[k] + ray * ((splits[c + 1] - n0) / span);
        }
        float x0, x1, y0, y1, z0, z1;
        if (s.stableFit) {
            // A sphere around the slice: the map keeps its size while the camera turns, and its
            // origin moves in whole texels, so edges stand still.
            Vector3 centre;
            for (const Vector3& p : corners)
                centre += p;
            centre = centre / 8.0f;
            float r = 0;
            for (const Vector3& p : corners)
                r = std::max(r, (p - centre).magnitude());
            // Rounding the radius up to a sixteenth hides tiny float changes that would alter the
            // texel size: 10.01 becomes 10.0625.
            r = std::ceil(r * 16.0f) / 16.0f;
            const float texel = 2.0f * r / static_cast<float>(size);
            Vector3 c3 = rot.MultiplyPoint3x4(centre);
            // Snapping happens in light space, whose rotation has no translation, so the texel
            // grid stays fixed in the world while the light's direction holds.
            c3.x = std::floor(c3.x / texel) * texel;
            c3.y = std::floor(c3.y / texel) * texel;
            x0 = c3.x - r, x1 = c3.x + r, y0 = c3.y - r, y1 = c3.y + r;
            z0 = c3.z - r, z1 = c3.z + r;
        } else {
            // The tight box wastes less of the map than the sphere, but its size and origin change
            // as the camera turns. The extreme start values let the first corner replace them.
            x0 = y0 = z0 = 1e30f;
            x1 = y1 = z1 = -1e30f;
            for (const Vector3& p : corners) {
                const Vector3 q = rot.MultiplyPoint3x4(p);
                x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
                z0 = std::min(z0, q.z), z1 = std::max(z1, q.z);
            }
        }
        Tile& t = tiles_[first + c];
        // The near plane is pulled back towards the light so casters outside the slice still land
        // in the map.
        t.viewProj = Matrix4x4::Ortho(x0, x1, y0, y1, z0 - kCasterReach, z1) * rot;
        t.lookup = tileLookup(t.rect) * t.viewProj;
        // One and a half texels in world units, taken from the wider side: a box 20 units wide in
        // a 1024 tile gives about 0.029.
        t.normalOffset = 1.5f * std::max(x1 - x0, y1 - y0) / static_cast<float>(size);
        t.mask = light.cullingMask;
    }
    cascadeFar_ = {far4[0], far4[1], far4[2], far4[3]};
}

void GlShadowMaps::planSpot(const LightItem& light, int index, int size) {
    const Vector3 dir =
        light.direction.sqrMagnitude() > 0 ? light.direction.normalized() : Vector3::forward();
    const Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Matrix4x4 view = Matrix4x4::LookAt(light.position, light.position + dir, up).inverse();
    // Two extra degrees leave a margin around the cone, and the 170 cap keeps the tangent below
    // finite: 40 becomes 42, 175 becomes 170.
    const float fov = Mathf::Clamp(light.spotAngle + 2.0f, 2.0f, 170.0f);
    const float range = std::max(light.range, 0.1f);
    Tile& t = tiles_[index];
    // The near plane is 1% of the range but not under 0.03: range 10 gives 0.1, range 1 gives
    // 0.03. The 0.1 floor on range keeps near below far.
    t.viewProj = Matrix4x4::Perspective(fov, 1, std::max(range * 0.01f, 0.03f), range) * view;
    t.lookup = tileLookup(t.rect) * t.viewProj;
    // A frustum is 2·tan(fov/2) wide at distance 1, so this is 1.5 texels per unit of distance.
    t.normalOffset =
        1.5f * 2.0f * std::tan(fov * 0.5f * Mathf::Deg2Rad) / static_cast<float>(size);
    t.mask = light.cullingMask;
}

int GlShadowMaps::Render(const FrameDesc& frame, const ViewItem& view,
                         const LightItem* const* lights, int lightCount, Vector4* lightShadow,
                         bool submit) {
    // Counters and entries are cleared before the early returns, so a frame without shadows leaves
    // no stale tiles or lights behind.
    tileCount_ = 0;
    casterCount_ = 0;
    for (int i = 0; i < lightCount; ++i)
        lightShadow[i] = {0, 0, 0, 0};
    const ShadowSettings& s = frame.shadows;
    if (!s.enabled || !caster_.valid()) return 0;

    // Who gets a map: the first directional light with shadows, the nearest two spot lights.
    int directional = -1, spots[kMaxSpots], spotCount = 0;
    // Table order decides who wins, so the spot lights taken are the nearest only if the caller
    // lists them that way.
    for (int i = 0; i < lightCount; ++i) {
        const LightItem& l = *lights[i];
        if (l.shadows == LightItem::Shadows::None || !(l.shadowStrength > 0)) continue;
        if (l.kind == LightKind::Directional && directional < 0)
            directional = i;
        else if (l.kind == LightKind::Spot && spotCount < kMaxSpots)
            spots[spotCount++] = i;
    }
    // Counts snap down to 4, 2 or 1: a setting of 3 gives 2, and 0 gives 1.
    const int cascades = directional < 0 ? 0 : s.cascades >= 4 ? 4 : s.cascades >= 2 ? 2 : 1;
    const int tiles = cascades + spotCount;
    if (tiles == 0) return 0;
    const int cols = std::min(tiles, 3), rows = tiles > 3 ? 2 : 1;
    int size = std::clamp(s.mapSize, 64, 4096);
    // Checking the width is enough, since there are never more rows than columns. A 4096 limit
    // with 3 columns cuts tiles to 1365 pixels.
    size = std::min(size, maxTexture_ / cols);
    if (!ensureAtlas(size, cols, rows)) return 0;
    texel_ = {1.0f / static_cast<float>(atlasW_), 1.0f / static_cast<float>(atlasH_)};
    tileCount_ = tiles;
    for (int t = 0; t < tiles; ++t)
        placeTile(t, cols, size);

    auto entry = [&](const LightItem& l, int first, int count) {
        // Soft edges need both the global setting and the light's own; otherwise the entry asks
        // for hard ones.
        const bool filtered = s.filtered && l.shadows == LightItem::Shadows::Soft;
        return Vector4(static_cast<float>(first + 1), static_cast<float>(count),
                       Mathf::Clamp01(l.shadowStrength), filtered ? 1.0f : 0.0f);
    };
    if (directional >= 0) {
        planCascades(view, *lights[directional], s, 0, cascades, size);
        lightShadow[directional] = entry(*lights[directional], 0, cascades);
    }
    for (int k = 0; k < spotCount; ++k) {
        planSpot(*lights[spots[k]], cascades + k, size);
        lightShadow[spots[k]] = entry(*lights[spots[k]], cascades + k, 1);
    }
    // Without submit the atlas, matrices and light entries are still prepared; just the drawing is
    // skipped.
    if (!submit) return 0;

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // glClear ignores the viewport, so the scissor is what keeps each clear inside its own tile.
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth writes must be on before the clear as well, because the mask also blocks glClear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both faces cast: floors and signs are single planes.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, more on steep slopes, so surfaces don't shadow
    // themselves.
    glPolygonOffset(1.5f, 4.0f);
    caster_.Use();
    int calls = 0;
    for (int t = 0; t < tileCount_; ++t) {
        const Tile& tile = tiles_[t];
        glViewport(tile.x, tile.y, tile.size, tile.size);
        glScissor(tile.x, tile.y, tile.size, tile.size);
        glClear(GL_DEPTH_BUFFER_BIT);
        calls += drawTile(frame, tile);
    }
    // Only the polygon offset is undone; the framebuffer, viewport, scissor and culling state stay
    // changed for the caller to set.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return calls;
}

int GlShadowMaps::drawTile(const FrameDesc& frame, const Tile& tile) {
    const Frustum frustum(tile.viewProj);
    GlShader::Set(casterViewProj_, tile.viewProj);
    casters_.clear();
    for (int i = 0; i < static_cast<int>(frame.draws.size()); ++i) {
        const DrawItem& d = frame.draws[static_cast<size_t>(i)];
        if (!d.mesh || !d.castShadows || d.transparent || d.unlit || d.color.a < 0.999f) continue;
        if (!inMask(tile.mask, d.layer)) continue;
        // The bounding sphere is moved to world space and its radius grown by the largest scale,
        // so uneven scaling doesn't cull a visible caster.
        if (!frustum.Visible(d.model.MultiplyPoint3x4(d.localCenter), d.radius * MaxScale(d.model)))
            continue;
        casters_.push_back(i);
    }
    // One instanced draw per mesh.
    auto mesh = [&](int i) { return frame.draws[static_cast<size_t>(i)].mesh; };
    // Sorting indices brings equal meshes together without touching the frame's draws: meshes A,
    // B, A become A, A, B and take two draw calls. std::less orders unrelated pointers reliably,
    // which a plain < does not promise.
    std::sort(casters_.begin(), casters_.end(),
              [&](int a, int b) { return std::less<const GlMesh*>()(mesh(a), mesh(b)); });
    int calls = 0;
    for (size_t k = 0; k < casters_.size();) {
        const GlMesh* run = mesh(casters_[k]);
        records_.clear();
        for (; k < casters_.size() && mesh(casters_[k]) == run; ++k) {
            InstanceRecord r;
            if (GlInstanceBuffer::Fill(frame.draws[static_cast<size_t>(casters_[k])], r))
                records_.push_back(r);
        }
        // The inner loop has already moved k past this run, so skipping a run with no accepted
        // records still makes progress.
        if (records_.empty()) continue;
        casterCount_ += static_cast<int>(records_.size());
        instances_->Draw(*run, records_.data(), static_cast<int>(records_.size()));
        ++calls;
    }
    return calls;
}

} // namespace engine::gl
