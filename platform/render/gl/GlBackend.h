#pragma once
// The OpenGL backend of the renderer: each frame it collects what the scene shows (cameras,
// lights, renderers, particles, 3D texts, post effects, canvases) into a FrameDesc and hands it
// to GlRenderer, then keeps the picture for screenshots. Needs a current GL context for its
// whole life; the window layer creates it after the context and destroys it before.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/FrameDesc.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/render/gl/GlSceneCollector.h"
#include "platform/render/gl/GlUiCollector.h"

namespace engine::gl {

class GlBackend final : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Builds the programs, opens the UI font (`assetsRoot`/fonts/DejaVuSans.ttf, else the
    // system's DejaVu Sans) and installs itself as the RenderSystem's backend. False with the
    // reason when the renderer cannot draw at all; a missing font only logs (texts are then not
    // drawn).
    bool Init(const std::string& assetsRoot, std::string& error);
    // Uninstalls and frees every GL object; call while the context is still current.
    void Release();

    // The drawable size of the window (or the offscreen picture).
    void SetOutputSize(int width, int height);
    // With `present` off the picture stays offscreen (hidden-window runs).
    void SetPresent(bool present) { present_ = present; }

    // Collects and draws one frame (the frame's Render phase calls it).
    void RenderFrame() override;
    void RenderCamera(Camera& camera) override;
    // Writes the last frame, UI included, as a PNG.
    bool Screenshot(const std::string& path, std::string& error) override;
    void ReleaseTexture(Texture& texture) override { resources_.Release(texture); }
    void ReleaseMesh(Mesh& mesh) override { resources_.Release(mesh); }

    GlRenderer& renderer() { return renderer_; }
    FontAtlas& fontAtlas() { return atlas_; }
    const GlResourceCache& resources() const { return resources_; }
    FrameDesc& frame() { return frame_; }
    // Time the last frame spent collecting (CPU), in seconds.
    double lastCollectSeconds() const { return collectSeconds_; }

    // The live backend, if any (the QA screenshot command asks).
    static GlBackend* Current();

private:
    void collect();
    void uploadAtlas();

    GlRenderer renderer_;
    FontAtlas atlas_;
    GlResourceCache resources_;
    GlUiCollector ui_{atlas_, resources_};
    GlSceneCollector scene_{resources_};
    FrameDesc frame_;
    int width_ = 1280, height_ = 720;
    bool present_ = true;
    bool ready_ = false;
    bool rendered_ = false;
    double collectSeconds_ = 0;
};

} // namespace engine::gl
