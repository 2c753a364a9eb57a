#pragma once
// The drawing side of rendering. The window layer implements it with OpenGL and installs it with
// RenderSystem::SetBackend; without one (headless) nothing is drawn. The backend reads the model
// from RenderRegistry (cameras, lights, renderers, particle systems, post effects) and
// RenderSettings; it never searches the scene.
#include <string>

namespace engine {

class Camera;
class Mesh;
class Texture;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Frame step 8: every enabled camera in depth order (RenderRegistry::cameras sorted, see
    // Camera::allCameras), each into its target texture or its screen rectangle, then present.
    virtual void RenderFrame() = 0;
    // Draws one camera now, whether it is enabled or not (Camera::Render).
    virtual void RenderCamera(Camera& camera) = 0;
    // Writes the last drawn frame as a PNG; false with an error text.
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;

    // A texture or mesh with GPU objects (backendHandle != 0) is about to be freed or released.
    virtual void ReleaseTexture(Texture& /*texture*/) {}
    virtual void ReleaseMesh(Mesh& /*mesh*/) {}
};

} // namespace engine
