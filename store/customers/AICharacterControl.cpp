/*
 * Walks a character round a loop of waypoints and makes it stand while it sees the player or after
 * it enters an idle trigger. Update handles looking and arrival, OnTriggerEnter starts pickups,
 * stops and removal, and both use HandleIdle to change between walking and standing. Coming to a
 * stop also puts out the goods whose customer flags are set. While PickUp runs, hasPickedUp holds
 * back the looking and walking part of Update.
 */
#include "store/customers/AICharacterControl.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Log;

CORNER_REGISTER(AICharacterControl) {
    t.Field("waypoints", &AICharacterControl::waypoints);
    t.Field("waypointSpeed", &AICharacterControl::waypointSpeed);
    t.Field("raycastDistance", &AICharacterControl::raycastDistance);
    t.Field("animator", &AICharacterControl::animator);
    t.Field("pickupTag", &AICharacterControl::pickupTag);
    t.Field("playerTag", &AICharacterControl::playerTag);
    t.Field("idleTag", &AICharacterControl::idleTag);
    t.Field("milkCustomer", &AICharacterControl::milkCustomer);
    t.Field("appleCustomer", &AICharacterControl::appleCustomer);
    t.Field("avocadoCustomer", &AICharacterControl::avocadoCustomer);
    t.Field("beerCustomer", &AICharacterControl::beerCustomer);
    t.Field("milkPrefab", &AICharacterControl::milkPrefab);
    t.Field("applePrefab", &AICharacterControl::applePrefab);
    t.Field("avocadoPrefab", &AICharacterControl::avocadoPrefab);
    t.Field("beerPrefab", &AICharacterControl::beerPrefab);
    t.Field("position1", &AICharacterControl::position1);
    t.Field("position2", &AICharacterControl::position2);
    t.Field("isIdlingDueToPlayer", &AICharacterControl::isIdlingDueToPlayer);
    t.Field("agent", &AICharacterControl::agent);
    t.Field("currentWaypointIndex", &AICharacterControl::currentWaypointIndex);
    t.Field("hasPickedUp", &AICharacterControl::hasPickedUp);
    t.Field("isIdle", &AICharacterControl::isIdle);
    t.Field("originalDestination", &AICharacterControl::originalDestination);
    t.Field("IsAtm", &AICharacterControl::IsAtm);
    t.Field("AtmCard", &AICharacterControl::AtmCard);
    t.Method("HandleIdle", &AICharacterControl::HandleIdle);
    t.Method("resume", &AICharacterControl::resume);
}

void AICharacterControl::Start() {
    // The components found on this object replace any agent or animator set in the scene fields.
    // Either may be absent, so later uses test for null.
    agent = GetComponent<engine::NavMeshAgent>();
    animator = GetComponent<engine::Animator>();
    if (agent)
        agent->speed = waypointSpeed;
    else
        Log::Warning(gameObject().name() + ": AICharacterControl: no NavMeshAgent; it stands");
    GoToNextWaypoint();
}

void AICharacterControl::SetAnimatorBool(const char* name, bool value) {
    if (animator) animator->SetBool(name, value);
}

void AICharacterControl::GoToNextWaypoint() {
    if (waypoints.empty()) return;
    int count = static_cast<int>(waypoints.size());
    // The index is a scene field and the list may vary in length, so a value out of range starts
    // again from 0.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= count) currentWaypointIndex = 0;
    const engine::Ref<engine::Transform>& next = waypoints[currentWaypointIndex];
    if (next) {
        // Kept so that HandleIdle(false) can send the agent back to the same target after a stop.
        originalDestination = next->position();
        if (agent) agent->SetDestination(originalDestination);
    } else {
        Log::Warning(gameObject().name() + ": AICharacterControl: waypoint " +
                     engine::ToString(currentWaypointIndex) + " is not set; skipped");
    }
    // The index already names the waypoint after the one being walked to: with three waypoints it
    // goes 0, 1, 2 and back to 0. It moves on past an unset waypoint too, so the next call tries
    // the following one.
    currentWaypointIndex = (currentWaypointIndex + 1) % count;
    SetAnimatorBool("isWalking", true);
}

void AICharacterControl::DestroySelf() {
    Log::Info("destroy");
    engine::Destroy(&gameObject());
}

void AICharacterControl::Update() {
    // An object marked for destruction can still be updated, and must not act any more.
    if (gameObject().pendingDestroy()) return;
    if (isIdle) {
        const int goods = engine::GameObject::CountWithTag("ItemC");
        Log::Info({"Product BC", engine::ToString(goods)});
        // IsAtm works as a latch: the card is activated once, when the character is idle and no
        // object tagged ItemC is left, and not again on later frames.
        if (!IsAtm && goods <= 0) {
            IsAtm = true;
            if (AtmCard) AtmCard->SetActive(true);
        }
    }
    if (hasPickedUp) return;

    const engine::Transform& me = transform();
    bool seesPlayer = false;
    // The rays fan out to one side of straight ahead, at 0, 1 and 2 times LookRayStepDegrees about
    // the up axis. Seeing the player ends the fan early, and a hit on something tagged "destroy"
    // ends the whole update.
    for (int i = 0; i < 3; ++i) {
        engine::Vector3 dir =
            (engine::Quaternion::AngleAxis(LookRayStepDegrees * static_cast<float>(i),
                                           engine::Vector3::up()) *
             me.forward())
                .normalized();
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(me.position(), dir, hit, raycastDistance,
                                      engine::Physics::AllLayers) ||
            !hit.collider)
            continue;
        if (hit.collider->CompareTag(playerTag)) {
            // Called on each frame the player is in sight; HandleIdle returns at once if the
            // character is already standing.
            HandleIdle(true);
            // Marks the stop as one that ends when the player is out of sight. A stop started by
            // an idle trigger alone does not set this, so the block below leaves it in place.
            isIdlingDueToPlayer = true;
            seesPlayer = true;
            break;
        }
        if (hit.collider->CompareTag("destroy")) {
            DestroySelf();
            return;
        }
    }
    if (!seesPlayer && isIdlingDueToPlayer) {
        HandleIdle(false);
        isIdlingDueToPlayer = false;
    }

    // While a path is still being worked out, the remaining distance does not yet describe the new
    // route and could pass for an arrival.
    if (agent && !agent->pathPending() && agent->remainingDistance() < ArrivalDistance)
        GoToNextWaypoint();
}

void AICharacterControl::Place(const engine::Ref<engine::GameObject>& prefab,
                               const engine::Ref<engine::Transform>& first,
                               const engine::Ref<engine::Transform>& second, bool placeRotation) {
    if (!prefab) return;
    for (const engine::Ref<engine::Transform>& place : {first, second}) {
        if (!place) continue;
        // The good is turned either like the place it stands on or like its prefab.
        engine::Quaternion rotation =
            placeRotation ? place->rotation() : prefab->transform().rotation();
        if (engine::GameObject* good = engine::Instantiate(*prefab, place->position(), rotation))
            good->SetActive(true);
    }
}

void AICharacterControl::HandleIdle(bool idle) {
    if (idle) {
        // Repeated calls for the same state do nothing, so the goods are not put out again and the
        // agent's route is not reset every frame.
        if (isIdle) return;
        if (agent) agent->isStopped = true;
        isIdle = true;
        SetAnimatorBool("isIdle", true);
        SetAnimatorBool("isWalking", false);
        // Each flag is cleared once its goods are out, so later stops do not add more. The flags
        // are independent, and a customer with several set puts out several kinds, all at the same
        // two positions.
        if (milkCustomer) {
            Place(milkPrefab, position1, position2, false);
            milkCustomer = false;
        }
        if (appleCustomer) {
            Place(applePrefab, position1, position2, true);
            appleCustomer = false;
        }
        if (avocadoCustomer) {
            Place(avocadoPrefab, position2, position1, true);
            avocadoCustomer = false;
        }
        if (beerCustomer) {
            Place(beerPrefab, position2, position1, false);
            beerCustomer = false;
        }
        return;
    }
    if (!isIdle) return;
    isIdle = false;
    if (agent) {
        agent->isStopped = false;
        agent->SetDestination(originalDestination);
    }
    SetAnimatorBool("isIdle", false);
    SetAnimatorBool("isWalking", true);
}

void AICharacterControl::OnTriggerEnter(engine::Collider& other) {
    if (gameObject().pendingDestroy()) return;
    // The pickup tag is tested first, so it wins if pickupTag and idleTag are the same.
    if (other.CompareTag(pickupTag)) {
        StartSequence(PickUp());
    } else if (other.CompareTag(idleTag)) {
        HandleIdle(true);
    } else if (other.CompareTag("destroy")) {
        DestroySelf();
    }
}

engine::Sequence AICharacterControl::PickUp() {
    // Set before the first wait, so that Update leaves the character alone for the whole pickup,
    // which lasts over many frames.
    hasPickedUp = true;
    if (agent) agent->isStopped = true;
    if (animator) animator->SetTrigger("pickup");
    co_await engine::WaitForSeconds(PickupWaitSeconds);
    // Read only after the first wait, which gives the trigger time to take effect, so the length
    // is that of the state then playing. Without an animator it is 0.
    float length = animator ? animator->GetCurrentAnimatorStateInfo(0).length : 0.0f;
    co_await engine::WaitForSeconds(length);
    Log::Info(engine::ToString(length) + "Time");
    // Changes what this character looks for, so that triggers with the former tag no longer start
    // a pickup.
    pickupTag = "Trash";
    hasPickedUp = false;
    if (agent) agent->isStopped = false;
    GoToNextWaypoint();
}

void AICharacterControl::resume() {
    // A call while the character is walking has no effect and leaves idleTag as it is.
    if (!isIdle) return;
    // Replaced before walking on, so that triggers with the former idle tag do not stop the
    // character again.
    idleTag = "Trash";
    HandleIdle(false);
}

} // namespace store
