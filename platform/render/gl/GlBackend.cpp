/*
 * Drives a frame from scene to picture: collecting fills a FrameDesc, the glyph atlas is uploaded
 * if it changed, and the renderer draws the result. Init must succeed before anything draws; until
 * then, and after Release, the render calls return without effect. A file-level pointer and the
 * RenderSystem both refer to the installed backend, and each is cleared only if it still does.
 */
#include "platform/render/gl/GlBackend.h"

#include <chrono>

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/io/PngFile.h"

namespace engine::gl {

namespace {
GlBackend* current = nullptr;
} // namespace

GlBackend* GlBackend::Current() { return current; }

GlBackend::GlBackend() : atlas_(1024) {}

GlBackend::~GlBackend() {
    // The check keeps the destruction of an old backend from uninstalling a newer one.
    if (RenderSystem::backend() == this) RenderSystem::SetBackend(nullptr);
    if (current == this) current = nullptr;
}

bool GlBackend::Init(const std::string& assetsRoot, std::string& error) {
    if (!renderer_.Init(error)) return false;
    const std::string font = FontAtlas::FindDefaultFont(assetsRoot);
    std::string fontError;
    if (font.empty())
        Log::Error("No UI font: install fonts-dejavu-core or add assets/fonts/DejaVuSans.ttf; "
                   "texts will not be drawn");
    else if (!atlas_.Open(font, fontError))
        Log::Error(fontError + "; texts will not be drawn");
    uploadAtlas(); // the overlay refers to the atlas texture before any glyph is drawn
    ready_ = true;
    current = this;
    RenderSystem::SetBackend(this);
    // The UI system joins the engine on first use; make that happen now, not while the engine
    // walks its systems in the Render phase.
    UISystem::Get();
    return true;
}

void GlBackend::Release() {
    if (RenderSystem::backend() == this) RenderSystem::SetBackend(nullptr);
    resources_.ReleaseAll();
    renderer_.Release();
    ready_ = false;
    rendered_ = false;
    if (current == this) current = nullptr;
}

void GlBackend::SetOutputSize(int width, int height) {
    // A zero size, such as a minimised window may report, is ignored and the last usable size
    // stays.
    if (width > 0 && height > 0) width_ = width, height_ = height;
}

void GlBackend::uploadAtlas() {
    // The whole atlas is sent each time, so an unchanged revision skips the upload.
    if (renderer_.atlasRevision == atlas_.revision()) return;
    renderer_.atlasTexture().Upload(atlas_.size(), atlas_.size(), GlTexture::Format::R8,
                                    atlas_.pixels().data());
    renderer_.atlasRevision = atlas_.revision();
}

void GlBackend::collect() {
    frame_.Clear();
    scene_.Collect(frame_);
    ui_.CollectTextMeshes(frame_.texts);
    ui_.CollectOverlay(frame_.ui, renderer_.atlasTexture().id());
}

void GlBackend::RenderFrame() {
    if (!ready_) return;
    const auto t0 = std::chrono::steady_clock::now();
    collect();
    collectSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // This follows collecting because ui_ works on atlas_, and any glyphs added there must be in
    // the texture before their quads are drawn.
    uploadAtlas();
    renderer_.Render(frame_, width_, height_, present_);
    rendered_ = true;
}

void GlBackend::RenderCamera(Camera& camera) {
    if (!ready_) return;
    // A local description leaves frame_ as the last full frame filled it. The overlay is not
    // collected for a single camera.
    FrameDesc one;
    scene_.Collect(one, &camera);
    ui_.CollectTextMeshes(one.texts);
    uploadAtlas();
    renderer_.RenderViews(one, width_, height_);
}

bool GlBackend::Screenshot(const std::string& path, std::string& error) {
    if (!ready_ || !rendered_) {
        error = "no frame has been drawn yet";
        return false;
    }
    RgbaImage img;
    if (!renderer_.ReadFrame(img)) {
        error = "the frame could not be read back";
        return false;
    }
    return WritePng(path, img, error);
}

} // namespace engine::gl
