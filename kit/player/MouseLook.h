#pragma once
// First-person look: "Mouse X" yaws the player's body and "Mouse Y" pitches this object (the
// camera), each within its limits, optionally smoothed, and slower the narrower the camera's field
// of view. It turns only while the cursor is locked. The save game reads and restores the two
// angles through GetRotation / SetRotation.
#include <string>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/object/Component.h"

namespace Corvane {

namespace Configuration {
class ConfigHandler;
}

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class MouseLook : public engine::Behaviour {
    CORNER_COMPONENT(MouseLook, engine::Behaviour)
public:
    engine::Ref<Configuration::ConfigHandler> configHandler; // on "GAMEMANAGER", found at start
    engine::Ref<engine::GameObject> player;
    RotationAxes axes = RotationAxes::MouseXAndY;
    bool isLocalCamera = false;
    bool smoothLook = false;
    float smoothTime = 5;
    float sensitivityX = 15, sensitivityY = 15; // degrees per axis unit at a 30 degree view
    float minimumX = -60, maximumX = 60;
    float minimumY = -60, maximumY = 60;
    float offsetY = 0, offsetX = 0; // one-frame kicks from other components
    float rotationX = 0, rotationY = 0;
    engine::Ref<engine::GameObject> cmra;
    engine::Quaternion originalRotation;
    engine::Quaternion playerOriginalRotation;

    engine::Vector2 GetRotation() const { return {rotationX, rotationY}; }
    void SetRotation(engine::Vector2 rotation);
    static float ClampAngle(float angle, float min, float max);

    void Start() override;
    void Update() override;
    // A turn set from outside (the QA runner's "look at"): the angles follow the transforms.
    void OnLookSet();

private:
    void ReadSensitivity();
    float FieldOfView() const;

    std::string badSensitivity_; // the unreadable value last reported, so it is said once
};

} // namespace Corvane
