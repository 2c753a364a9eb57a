#pragma once
// E grabs the grabbable object the camera looks at within 2 units, E again lets it go.
#include "platform/object/Component.h"
#include "store/hands/ObjectGrabbable.h"

namespace store {

class PlayerPickUpDrop final : public engine::Behaviour {
    CORNER_COMPONENT(PlayerPickUpDrop, engine::Behaviour)
public:
    engine::Ref<engine::Transform> playerCameraTransform, objectGrabPointTransform;
    engine::Ref<ObjectGrabbable> objectGrabbable;

    void Update() override;
};

} // namespace store
