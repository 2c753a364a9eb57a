#pragma once
// RenderSystem: the rendering subsystem in the frame. Step 5 simulates particle systems; step 8
// hands the frame to the installed RenderBackend (none when headless, so nothing is drawn).
// It survives Engine::Reset. RenderSettings go back to their defaults when a scene unloads, so every scene
// starts from its own SceneRenderSettings (or none).
#include <string>

#include "platform/loop/EngineSystem.h"

namespace engine {

class Mesh;
class RenderBackend;
class Texture;

class RenderSystem final : public EngineSystem {
public:
    static RenderSystem& Get();
    // Adds the system to the Engine once.

    // The window layer installs its backend (null removes it). The system does not own it; the
    // owner removes it before destroying it.
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* backend();

    // Writes the last frame as a PNG. Headless (no backend) this logs an error and returns false.
    static bool Screenshot(const std::string& path);

    // Asks the backend to free the GPU side of a texture or mesh (called from their destructors).
    static void ReleaseGpu(Texture& texture);
    static void ReleaseGpu(Mesh& mesh);

    const char* systemName() const override { return "render"; }
    void FrameUpdate(float dt) override;
    void Render() override;
    void SceneUnloading(Scene& scene) override;

private:
    RenderSystem() = default;
};

} // namespace engine
