#pragma once
// NavMeshAgent: walks its object over the scene's nav mesh. SetDestination plans a path at once
// (pathPending is therefore never true); each frame the agent steers for the next corner of the
// path at `speed`, changing velocity at most `acceleration` a second, turning at most
// `angularSpeed` degrees a second, braking to halt `stoppingDistance` short of the destination,
// and sliding along the mesh edges so it never leaves the mesh.
#include <memory>

#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/object/Component.h"

namespace engine {

class NavMeshAgent : public Behaviour {
    CORNER_COMPONENT(NavMeshAgent, Behaviour)
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Scene-set.
    float speed = 3.5f;            // top speed, metres a second
    float acceleration = 8.0f;     // metres a second per second
    float angularSpeed = 120.0f;   // degrees a second
    float stoppingDistance = 0.0f; // halt this far from the destination
    bool autoBraking = true;       // slow down ahead of the destination instead of overshooting
    float radius = 0.5f;           // the agent's own size; the mesh is built for the settings'
    float height = 2.0f;           //   agent size (assets/data/navigation.json)
    float baseOffset = 0.0f;       // height of the object's origin above the mesh surface

    // Run-time switches.
    bool isStopped = false;     // brakes to a halt and holds while set; the path is kept
    bool updatePosition = true; // the agent moves the transform (off: only nextPosition moves)
    bool updateRotation = true; // the agent turns the transform toward where it steers

    // Plans a path to the point (snapped onto the mesh). False, with a warning the first time,
    // when the agent is not on a mesh or no path exists; the old path is then dropped.
    bool SetDestination(const Vector3& target);
    // Where the current path leads (the requested point on the mesh); the agent's position
    // while it has no path.
    Vector3 destination() const;
    // Path length still to walk; infinity while there is no path.
    float remainingDistance() const;
    bool pathPending() const { return false; }
    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    // The corners still ahead, starting at the agent.
    const NavMeshPath& path() const;
    // The corner the agent is heading for.
    Vector3 steeringTarget() const;

    Vector3 velocity() const;
    // Overrides the current velocity; steering takes over again from the next frame.
    void SetVelocity(const Vector3& v);
    Vector3 desiredVelocity() const;
    // The agent's simulated position on the mesh (the transform follows it while
    // updatePosition is on).
    Vector3 nextPosition() const;
    // Moves the simulated position toward `p` along the mesh, not through walls.
    void SetNextPosition(const Vector3& p);

    // Puts the agent at the point of the mesh nearest `position`, dropping its path. False,
    // with a warning, when no mesh lies near.
    bool Warp(const Vector3& position);
    void ResetPath();
    bool isOnNavMesh() const;
    // A path from the agent to the target, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    void OnEnable() override;
    void OnDisable() override;

    // NavigationSystem only: one frame of movement.
    void Step(float dt);
    bool isMoving() const;

private:
    struct State;
    bool EnsurePlaced() const;
    void Replan();
    void RefreshCorners() const;
    void WriteTransform();
    void FailOnce(const std::string& why) const;

    std::unique_ptr<State> s_;
};

} // namespace engine
