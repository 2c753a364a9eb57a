#pragma once
// E takes the pickable item at the centre of the view (within 1.5) into the hand slot, held
// kinematic; E again drops it with a small push forward.
#include "platform/object/Component.h"
#include "platform/render/Camera.h"
#include "store/hands/PickableItem.h"

namespace store {

class SimpleGrabSystem final : public engine::Behaviour {
    CORNER_COMPONENT(SimpleGrabSystem, engine::Behaviour)
public:
    engine::Ref<engine::Camera> characterCamera;
    engine::Ref<engine::Transform> slot;
    engine::Ref<PickableItem> pickedItem;

    void Update() override;

private:
    void PickItem(PickableItem& item);
    void DropItem(PickableItem& item);
};

} // namespace store
