#pragma once
// The frame graph. Every frame: cameras by depth (render-texture cameras first), each one
// clear → opaque → transparent → particles → 3D text → its post passes; then the UI overlay; then
// the picture goes to the window. Everything is drawn into one offscreen frame target first, so a
// screenshot (or a hidden-window run) reads exactly what the window shows, UI included.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/gl/FrameDesc.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlOverlayPass.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlShadowMaps.h"
#include "platform/render/gl/GlSpriteBuffer.h"
#include "platform/render/gl/GlTexture.h"
#include "platform/io/PngFile.h"

namespace engine::gl {

class GlRenderer {
public:
    struct Stats {
        int views = 0;
        int drawCalls = 0;
        int objects = 0;
        int sceneDrawCalls = 0;  // of drawCalls: the objects' instanced draws (a run each)
        int culled = 0;
        int shadowDrawCalls = 0; // of drawCalls: the casters drawn into shadow maps
        int shadowMaps = 0;      // tiles drawn (a cascade split or a spot light each)
        int shadowCasters = 0;   // objects drawn into them (instanced: many per draw call)
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. False (with the shader's log line) when a program does not build.
    bool Init(std::string& error);
    bool ready() const { return ready_; }
    // Frees GL objects; call while the context is still current.
    void Release();

    // Draws the frame into the frame target sized width x height; with `present` it is then
    // copied to the window's framebuffer.
    void Render(const FrameDesc& frame, int width, int height, bool present);
    // Only the frame's cameras, over what the targets already hold (a camera rendered on demand).
    void RenderViews(const FrameDesc& frame, int width, int height);
    // Waits until the GPU has finished the frame (benchmarks time whole frames with it).
    void Finish() const;
    // The last rendered picture (top row first).
    bool ReadFrame(RgbaImage& out) const;

    // Benchmarks measure the CPU side alone: with submission off the renderer still sorts, culls
    // and prepares every object but issues no draw calls.
    void SetSubmitEnabled(bool on) { submit_ = on; }
    const Stats& stats() const { return stats_; }
    // With a log set, every scene object drawn is appended as its index into FrameDesc::draws,
    // in draw order, with -1 after each camera (the renderer benchmark replays a frame with it).
    void SetDrawLog(std::vector<int>* log) { drawLog_ = log; }
    // The last camera's shadow tiles and, per entry of its light table, where its shadow is.
    const GlShadowMaps& shadowMaps() const { return shadows_; }
    const Vector4* lightShadows() const { return lightShadow_; }

    // The glyph atlas texture, kept current by whoever owns the atlas.
    GlTexture& atlasTexture() { return atlas_; }
    std::uint64_t atlasRevision = 0;

private:
    void beginPass(int width, int height);
    void renderViews(const FrameDesc& frame);
    void renderView(const FrameDesc& frame, const ViewItem& view, GlRenderTarget& target);
    void pickLights(const FrameDesc& frame, const ViewItem& view);
    void setShadowUniforms(const ViewItem& view);
    void drawSceneItems(const FrameDesc& frame, const ViewItem& view, float aspect);
    void drawParticles(const FrameDesc& frame, const ViewItem& view, const Matrix4x4& viewProj);
    void drawTexts(const FrameDesc& frame, const ViewItem& view, const Matrix4x4& viewProj);
    void postPasses(const ViewItem& view, GlRenderTarget& target, int vx, int vy, int vw, int vh);
    void drawUi(const UiDrawList& ui, int width, int height);
    void fullscreen(const GlShader& shader, const GlRenderTarget& source, GlRenderTarget& dest);
    GlRenderTarget& scratch(int width, int height, int slot);

    // Locations of the uniforms set per view, per object or per batch, found once at Init.
    struct LitUniforms {
        Uniform viewProj, cameraPos, ambient, lightCount, lightPos, lightDir, lightColor,
            lightSpot, fog, fogColor, texture;
        Uniform useTexture, useNormalMap, normalMap;
        Uniform lightShadow, shadowMap, shadowMatrix, shadowRect, shadowOffset, cascadeFar,
            viewDepth, shadowTexel;
    } litU_;
    struct SpriteUniforms {
        Uniform transform, mode, useClip, texture;
    } spriteU_;

    bool ready_ = false;
    bool submit_ = true;
    Stats stats_;
    std::vector<int>* drawLog_ = nullptr;
    GlShader lit_, sprite_, blur_, grade_, vignette_, grain_, chromatic_, mix_, copy_;
    GlShadowMaps shadows_;
    GlOverlayPass overlay_;
    GlSpriteBuffer ui2d_, world3d_;
    GlInstanceBuffer instances_;
    GlTexture atlas_, white_;
    GlRenderTarget frameTarget_;
    std::map<std::tuple<int, int, int>, std::unique_ptr<GlRenderTarget>> scratch_;
    unsigned frameCounter_ = 0;
    unsigned emptyVao_ = 0;
    // The camera being drawn: its light table as the lit program gets it.
    const LightItem* lightTable_[shaders::kMaxLights] = {};
    int lightCount_ = 0;
    Vector4 lightPos_[shaders::kMaxLights], lightDir_[shaders::kMaxLights],
        lightColor_[shaders::kMaxLights], lightSpot_[shaders::kMaxLights],
        lightShadow_[shaders::kMaxLights];
    // Per-frame scratch kept between frames so steady frames do not allocate.
    std::vector<int> order_, viewOrder_;
    std::vector<std::pair<float, int>> transparent_;
    std::vector<InstanceRecord> records_;
    std::vector<float> worldVerts_;
    std::vector<UiVertex> textVerts_;
};

} // namespace engine::gl
