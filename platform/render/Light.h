#pragma once
// Light: a directional, point or spot light. Data for the backend: position and direction come
// from the transform (a light shines along its +Z), the rest from the fields.
#include "platform/core/Color.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/LayerMask.h"

namespace engine {

// Mainstream values.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
    CORNER_COMPONENT(Light, Behaviour)
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;          // point and spot: world units
    float spotAngle = 30.0f;      // spot: full cone angle, degrees
    float innerSpotAngle = 21.8f; // spot: full angle of the undimmed core, degrees
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;
    LayerMask cullingMask = LayerMask::Everything();

    Vector3 position() const;
    // The way the light shines (directional and spot): the transform's forward.
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

} // namespace engine
