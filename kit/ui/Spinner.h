#pragma once
// Spinner: turns its own UI element clockwise at RotateSpeed degrees a second (the saving and
// loading icons).
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class RectTransform;
}

namespace Corvane {

class Spinner : public engine::Behaviour {
    CORNER_COMPONENT(Spinner, engine::Behaviour)
public:
    float RotateSpeed = 180;
    bool isSpinning = false;
    engine::Ref<engine::RectTransform> rectTransform;

    void Awake() override;
    void Update() override;
};

} // namespace Corvane
