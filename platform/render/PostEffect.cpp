/*
 * Keeps enabled effects listed in RenderRegistry and looks the camera up on every call, so no
 * stored pointer can go stale.
 */
#include "platform/render/PostEffect.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(PostEffect) { t.Field("intensity", &PostEffect::intensity); }

PostEffect::~PostEffect() { RenderRegistry::Remove(this); }

void PostEffect::OnEnable() {
    RenderRegistry::Add(this);
}

void PostEffect::OnDisable() { RenderRegistry::Remove(this); }

Camera* PostEffect::camera() const { return GetComponent<Camera>(); }

} // namespace engine
