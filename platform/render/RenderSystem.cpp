/*
 * Connects the frame loop to particle simulation and to a replaceable drawing backend. FrameUpdate
 * steps the registered particle systems, and Render passes the frame on. The backend is one shared
 * pointer that may be null, so each use checks it first.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace engine {
namespace {
// A plain pointer, so destructors that run at process exit can still read it safely.
constinit RenderBackend* g_backend = nullptr;
} // namespace

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}


void RenderSystem::SetBackend(RenderBackend* backend) {
    g_backend = backend;
}

RenderBackend* RenderSystem::backend() { return g_backend; }

bool RenderSystem::Screenshot(const std::string& path) {
    if (!g_backend) {
        Log::Error("Screenshot " + path + ": no renderer is running (headless)");
        return false;
    }
    std::string error;
    if (g_backend->Screenshot(path, error)) return true;
    Log::Error("Screenshot " + path + ": " + error);
    return false;
}

void RenderSystem::ReleaseGpu(Texture& texture) {
    // A zero handle means there is no GPU side. Clearing it afterwards, even without a backend,
    // makes a second release do nothing.
    if (g_backend && texture.backendHandle != 0) g_backend->ReleaseTexture(texture);
    texture.backendHandle = 0;
    texture.backendVersion = 0;
}

void RenderSystem::ReleaseGpu(Mesh& mesh) {
    if (g_backend && mesh.backendHandle != 0) g_backend->ReleaseMesh(mesh);
    mesh.backendHandle = 0;
    mesh.backendVersion = 0;
}

void RenderSystem::FrameUpdate(float dt) {
    // Simulation calls no game code, so the registry cannot change while we walk it.
    const float unscaled = Time::unscaledDeltaTime();
    // Each system picks its own clock, so one with useUnscaledTime ignores the scaled step.
    for (ParticleSystem* ps : RenderRegistry::particleSystems())
        ps->Simulate(ps->useUnscaledTime ? unscaled : dt);
}

void RenderSystem::Render() {
    if (g_backend) g_backend->RenderFrame();
}

// Resetting at unload keeps one scene's fog and ambient light from leaking into the next.
void RenderSystem::SceneUnloading(Scene& /*scene*/) { RenderSettings::Reset(); }

} // namespace engine
