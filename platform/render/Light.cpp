/*
 * Registers a light's settings for reflection and keeps the light in the render registry while it
 * is enabled. Position and direction are read from the transform on each call, so a moved light
 * needs no update here.
 */
#include "platform/render/Light.h"

#include "platform/object/Transform.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(LightType, {"Spot", LightType::Spot}, {"Directional", LightType::Directional},
            {"Point", LightType::Point});
CORNER_ENUM(LightShadows, {"None", LightShadows::None}, {"Hard", LightShadows::Hard},
            {"Soft", LightShadows::Soft});

CORNER_REGISTER(Light) {
    t.Field("type", &Light::type);
    // "type" names the component in scene files, so scenes set the light type by this name.
    t.Field("lightType", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
    t.Field("spotAngle", &Light::spotAngle);
    t.Field("innerSpotAngle", &Light::innerSpotAngle);
    t.Field("shadows", &Light::shadows);
    t.Field("shadowStrength", &Light::shadowStrength);
    t.Field("cullingMask", &Light::cullingMask);
}

// Leaves the registry on destruction as well as on disable, so no pointer to a dead light stays in
// it.
Light::~Light() { RenderRegistry::Remove(this); }

void Light::OnEnable() {
    RenderRegistry::Add(this);
}

void Light::OnDisable() { RenderRegistry::Remove(this); }

// World space, not relative to the parent.
Vector3 Light::position() const { return transform().position(); }
Vector3 Light::direction() const { return transform().forward(); }

} // namespace engine
