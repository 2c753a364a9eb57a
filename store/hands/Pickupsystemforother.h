#pragma once
// A carrier for loose objects tagged "other": E picks up what the camera looks at (dropping
// what is held first), Q drops. The carried object is held kinematic at the equip point.
#include "platform/object/Component.h"

namespace store {

class Pickupsystemforother final : public engine::Behaviour {
    CORNER_COMPONENT(Pickupsystemforother, engine::Behaviour)
public:
    engine::Ref<engine::Transform> equipPosition;
    float distance = 10;
    engine::Ref<engine::GameObject> picupbtn, dropbtn;
    engine::Ref<engine::GameObject> Currentweapon;
    engine::Ref<engine::GameObject> wp;
    bool CanGrab = false;

    void Update() override;

private:
    void PickUp();
    void Drop();
};

} // namespace store
