/*
 * Holds each component list as a function-local static, built on first use, so registration does
 * not depend on the order in which source files initialise their globals.
 */
#include "platform/render/RenderRegistry.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::Cameras() {
    static std::vector<Camera*> list;
    return list;
}
std::vector<Light*>& RenderRegistry::Lights() {
    static std::vector<Light*> list;
    return list;
}
std::vector<Renderer*>& RenderRegistry::Renderers() {
    static std::vector<Renderer*> list;
    return list;
}
std::vector<ParticleSystem*>& RenderRegistry::Particles() {
    static std::vector<ParticleSystem*> list;
    return list;
}
std::vector<PostEffect*>& RenderRegistry::Effects() {
    static std::vector<PostEffect*> list;
    return list;
}

} // namespace engine
