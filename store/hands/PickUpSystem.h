#pragma once
// The store's hands: looks along the main camera's view, offers the pick-up control when a pack
// of a known kind is within reach, and carries the pack in front of the camera by steering its
// body towards the equip point. Key E (or the on-screen controls, which raise it) picks up and
// drops.
#include <string_view>

#include "platform/object/Component.h"
#include "platform/physics/Collider.h"

namespace store {

class PickUpSystem final : public engine::Behaviour {
    CORNER_COMPONENT(PickUpSystem, engine::Behaviour)
public:
    engine::Ref<engine::Transform> equipPosition;       // scene-set
    float distance = 10;                                // length of the look ray
    float pickupRange = 5;                              // farthest hit that can be taken
    engine::Ref<engine::GameObject> pickupBtn, dropBtn; // scene-set
    engine::Ref<engine::GameObject> currentWeapon;      // what is carried
    engine::Ref<engine::GameObject> wp; // last pack found within reach; kept when the aim moves
    bool canGrab = false;
    engine::Ref<engine::Collider> playerCollider;

    // The pack tags of the shelves, less the talkie's.
    static bool IsAcceptedTag(std::string_view tag);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void CheckWeapon();
    void UpdateButtonVisibility();
    void PickUp();
    void Drop();
};

} // namespace store
