/*
 * Moves a character along a list of waypoints, one straight leg at a time. Update steps towards
 * the current waypoint while isMoving is set and hands over to StopAt on arrival. StopAt then
 * chooses between a timed pause, parking and going straight on, and NextWaypoint advances the
 * index and starts the next leg. The index, isMoving and the animator flags are the shared state,
 * so a leg should begin through StartMoving, which sets the flag and the walking animation
 * together.
 */
#include "store/hands/PlayerControllerr.h"

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Vector3;

CORNER_REGISTER(PlayerControllerr) {
    t.Field("waypoints", &PlayerControllerr::waypoints);
    t.Field("pickupWaypoint", &PlayerControllerr::pickupWaypoint);
    t.Field("idleWaypoint", &PlayerControllerr::idleWaypoint);
    t.Field("speed", &PlayerControllerr::speed);
    t.Field("pickupDuration", &PlayerControllerr::pickupDuration);
    t.Field("currentWaypointIndex", &PlayerControllerr::currentWaypointIndex);
    t.Field("isIdle", &PlayerControllerr::isIdle);
    t.Field("isMoving", &PlayerControllerr::isMoving);
    t.Method("ToggleIdle", &PlayerControllerr::ToggleIdle);
}

void PlayerControllerr::Start() {
    animator_ = GetComponentInChildren<engine::Animator>();
    // A walker that starts idle, or whose index lies outside the list, stays where it is.
    if (!isIdle && currentWaypointIndex >= 0 &&
        currentWaypointIndex < static_cast<int>(waypoints.size()))
        StartMoving();
}

void PlayerControllerr::StartMoving() {
    isMoving = true;
    SetAnimatorBool("isWalking", true);
}

void PlayerControllerr::Update() {
    if (!isMoving) return;
    // The index is a registered field and can hold any value, so it is checked again before it is
    // used to read the list.
    if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size())) {
        isMoving = false;
        return;
    }
    engine::Transform* target = waypoints[static_cast<size_t>(currentWaypointIndex)].get();
    if (!target) {
        engine::Log::Warning(gameObject().name() + ": PlayerControllerr: waypoint " +
                             std::to_string(currentWaypointIndex) + " is not set; skipped");
        // Cleared before advancing: if the unset waypoint was the last one, NextWaypoint starts no
        // new leg and the walker must not stay in motion.
        isMoving = false;
        NextWaypoint();
        return;
    }
    // The step is speed times the frame time and does not overshoot: at speed 2 and a frame of
    // 0.02 seconds it is at most 0.04 units.
    Vector3 at = Vector3::MoveTowards(transform().position(), target->position(),
                                      speed * engine::Time::deltaTime());
    transform().SetPosition(at);
    if (Vector3::Distance(at, target->position()) < 0.1f) StopAt(*target);
}

void PlayerControllerr::StopAt(engine::Transform& waypoint) {
    isMoving = false;
    SetAnimatorBool("isWalking", false);
    // Compares identity, not position: a different transform at the same place counts as an
    // ordinary waypoint. If one transform serves as both special points, the pick-up wins.
    if (&waypoint == pickupWaypoint.get()) {
        SetAnimatorBool("ispickup", true);
        StartSequence(PickupPause());
    } else if (&waypoint == idleWaypoint.get()) {
        SetAnimatorBool("isIdle", true);
    } else {
        NextWaypoint();
    }
}

engine::Sequence PlayerControllerr::PickupPause() {
    // isMoving is false during this wait, so Update leaves the character standing until
    // NextWaypoint starts the next leg.
    co_await engine::WaitForSeconds(pickupDuration);
    SetAnimatorBool("ispickup", false);
    NextWaypoint();
}

void PlayerControllerr::NextWaypoint() {
    ++currentWaypointIndex;
    // With three waypoints the index goes from 2 to 3 after the last one, so no leg starts and the
    // walk ends.
    if (currentWaypointIndex < static_cast<int>(waypoints.size()))
        StartMoving();
    else
        engine::Log::Info("All waypoints have been reached.");
}

void PlayerControllerr::ToggleIdle() {
    const bool wasIdle = isIdle;
    isIdle = !isIdle;
    if (wasIdle && !isMoving) {
        SetAnimatorBool("isIdle", false);
        StartMoving();
    }
}

void PlayerControllerr::SetAnimatorBool(const char* name, bool value) {
    if (animator_) animator_->SetBool(name, value);
}

} // namespace store
