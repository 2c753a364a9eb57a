#pragma once
// Reads the render model (the RenderRegistry's cameras, lights, renderers, particle systems and
// post effects, and RenderSettings) into a FrameDesc. No GL calls except through the resource
// cache, which uploads meshes and textures on first use.
#include <unordered_set>

#include "platform/render/gl/FrameDesc.h"
#include "platform/render/gl/GlResourceCache.h"

namespace engine {
class Camera;
}

namespace engine::gl {

class GlSceneCollector {
public:
    explicit GlSceneCollector(GlResourceCache& resources) : resources_(resources) {}
    // Every enabled camera (or only `only`), the lights, renderers, particles, fog and ambient.
    void Collect(FrameDesc& out, Camera* only = nullptr);
    void CollectView(Camera& camera, FrameDesc& out);

private:
    GlResourceCache& resources_;
    std::unordered_set<const void*> warned_; // effects we cannot draw, reported once each
};

} // namespace engine::gl
