#pragma once
// An agent customer: walks its waypoints round and round on the nav mesh, picks up at "Pickup"
// volumes, stops at the counter ("Idle") and puts its goods down, shows its ATM card once the
// goods are gone, and stands still while it sees the player.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Component.h"

namespace store {

class AICharacterControl : public engine::Behaviour {
    CORNER_COMPONENT(AICharacterControl, engine::Behaviour)
public:
    static constexpr float PickupWaitSeconds = 1.5f;
    static constexpr float ArrivalDistance = 0.5f;
    static constexpr float LookRayStepDegrees = 30.0f;

    std::vector<engine::Ref<engine::Transform>> waypoints;
    float waypointSpeed = 3;
    float raycastDistance = 5;
    engine::Ref<engine::Animator> animator;
    std::string pickupTag = "Pickup";
    std::string playerTag = "Player";
    std::string idleTag = "Idle";
    bool milkCustomer = false;
    bool appleCustomer = false;
    bool avocadoCustomer = false;
    bool beerCustomer = false;
    engine::Ref<engine::GameObject> milkPrefab;
    engine::Ref<engine::GameObject> applePrefab;
    engine::Ref<engine::GameObject> avocadoPrefab;
    engine::Ref<engine::GameObject> beerPrefab;
    engine::Ref<engine::Transform> position1;
    engine::Ref<engine::Transform> position2;
    bool isIdlingDueToPlayer = false;
    engine::Ref<engine::NavMeshAgent> agent;
    int currentWaypointIndex = 0;
    bool hasPickedUp = false;
    bool isIdle = false;
    engine::Vector3 originalDestination;
    bool IsAtm = false;
    engine::Ref<engine::GameObject> AtmCard;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void HandleIdle(bool idle);
    void resume();

private:
    void GoToNextWaypoint();
    engine::Sequence PickUp();
    void SetAnimatorBool(const char* name, bool value);
    void Place(const engine::Ref<engine::GameObject>& prefab,
               const engine::Ref<engine::Transform>& first,
               const engine::Ref<engine::Transform>& second, bool placeRotation);
    void DestroySelf();
};

} // namespace store
