#pragma once
// A scripted character that walks its waypoints in order, pauses at the pick-up point while
// its animator plays the pick-up, and parks at the idle point.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/object/Component.h"

namespace store {

class PlayerControllerr final : public engine::Behaviour {
    CORNER_COMPONENT(PlayerControllerr, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    engine::Ref<engine::Transform> pickupWaypoint, idleWaypoint;
    float speed = 2;
    float pickupDuration = 3;
    int currentWaypointIndex = 0;
    bool isIdle = false;
    bool isMoving = false;

    // Unparks the walker (a button's handler).
    void ToggleIdle();

    void Start() override;
    void Update() override;

private:
    void StartMoving();
    void StopAt(engine::Transform& waypoint);
    void NextWaypoint();
    void SetAnimatorBool(const char* name, bool value);
    engine::Sequence PickupPause();

    engine::Ref<engine::Animator> animator_;
};

} // namespace store
