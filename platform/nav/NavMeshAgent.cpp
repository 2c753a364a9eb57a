/*
 * Moves an object over the nav mesh: plans a path, steers along it and writes the result to the
 * transform. State holds the agent's polygon and surface position, plus the corridor and corners
 * leading to its destination. Most calls go through EnsurePlaced first, which snaps the agent
 * again when the mesh generation has changed, so even const getters can alter State. Movement only
 * marks the corners stale, and RefreshCorners rebuilds them from the corridor on demand. Step does
 * one frame: it accepts outside moves, steers, slides along the surface, then turns and places the
 * object.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/nav/DetourMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(NavMeshAgent) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("autoBraking", &NavMeshAgent::autoBraking);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
}

namespace {

// Closer than this to the stopping point counts as arrived.
constexpr float kArrived = 1e-3f;
// Corners this close to the agent are behind it.
constexpr float kCornerReached = 1e-3f;
// A transform moved by someone else by more than this is a teleport: the agent follows.
constexpr float kMovedSqr = 1e-6f;
// Detour's moveAlongSurface searches with a 64-node pool, so it never visits more polygons
// than this and the visited list (which names the polygon the move ends on) is never cut.
constexpr int kMaxVisited = 64;

bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Drops the height so that steering works on the ground plane; MoveOnSurface finds the height
// again after each move.
Vector3 flat(const Vector3& v) { return {v.x, 0, v.z}; }

std::string describe(const Vector3& v) {
    return "(" + ToString(v.x) + ", " + ToString(v.y) + ", " + ToString(v.z) + ")";
}

// Keeps the corridor starting at the polygon the agent now stands on, after it moved through
// `visited` (start first): the furthest polygon both share is where they join.
void MergeCorridorStart(std::vector<dtPolyRef>& corridor, const dtPolyRef* visited, int nvisited) {
    // Take a corridor 1 2 3 4. Walking on through 1 2 joins at 2 and leaves 2 3 4. Stepping aside
    // through 1 9 joins at 1 and gives 9 1 2 3 4, so the way back is kept.
    int furthestPath = -1, furthestVisited = -1;
    for (int i = static_cast<int>(corridor.size()) - 1; i >= 0 && furthestPath < 0; --i)
        for (int j = nvisited - 1; j >= 0; --j)
            if (corridor[i] == visited[j]) {
                furthestPath = i;
                furthestVisited = j;
                break;
            }
    if (furthestPath < 0) return;
    // In place (the agent moves every frame): the visited polygons from the join on, newest
    // first, then the corridor after the join.
    const int head = nvisited - furthestVisited;
    const int keepFrom = furthestPath + 1;
    const int tail = static_cast<int>(corridor.size()) - keepFrom;
    // When the front grows, the vector is enlarged first and the tail moved from its end, so it
    // does not overwrite itself. When it shrinks, the tail moves first, or the resize would cut it
    // off.
    if (head > keepFrom) {
        corridor.resize(static_cast<size_t>(head + tail));
        std::move_backward(corridor.begin() + keepFrom, corridor.begin() + keepFrom + tail,
                           corridor.end());
    } else {
        std::move(corridor.begin() + keepFrom, corridor.end(), corridor.begin() + head);
        corridor.resize(static_cast<size_t>(head + tail));
    }
    for (int k = 0; k < head; ++k)
        corridor[static_cast<size_t>(k)] = visited[nvisited - 1 - k];
    // Cutting at the far end keeps the polygon the agent stands on in front.
    if (static_cast<int>(corridor.size()) > nav::kMaxPathPolys)
        corridor.resize(nav::kMaxPathPolys);
}

} // namespace

struct NavMeshAgent::State {
    int generation = -1; // mesh generation `poly` belongs to
    bool onMesh = false;
    dtPolyRef poly = 0;
    Vector3 position; // on the mesh
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // The point asked for, until Replan replaces it with its snapped place on the mesh.
    Vector3 destination;
    Vector3 pathEnd; // the last corner: the destination, or the nearest reachable point
    std::vector<dtPolyRef> corridor;
    NavMeshPath path; // corners from `position`, refreshed when stale
    bool cornersStale = true;
    // The movement actually achieved in the last step, unless SetVelocity has replaced it;
    // `desired` is what steering asked for.
    Vector3 velocity;
    Vector3 desired;
    Vector3 lastWritten; // where this agent last put the transform
    bool wroteTransform = false;
    // Silences FailOnce after one warning, until SetDestination succeeds or the state is reset.
    bool warned = false;
    // Corridor buffer for CalculatePath, so that a trial query leaves the agent's own corridor
    // alone.
    mutable std::vector<dtPolyRef> scratch;
};

NavMeshAgent::NavMeshAgent() : s_(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    struct Check {
        const char* name;
        float* value;
        float fallback;
        bool mayBeNegative;
    };
    const Check checks[] = {
        {"speed", &speed, 3.5f, false},
        {"acceleration", &acceleration, 8.0f, false},
        {"angularSpeed", &angularSpeed, 120.0f, false},
        {"stoppingDistance", &stoppingDistance, 0.0f, false},
        {"radius", &radius, 0.5f, false},
        {"height", &height, 2.0f, false},
        {"baseOffset", &baseOffset, 0.0f, true},
    };
    for (const Check& c : checks) {
        // NaN and infinity are replaced in every field, negative values in all but baseOffset: a
        // speed of -1 becomes 3.5, while a baseOffset of -0.1 stays.
        if (std::isfinite(*c.value) && (c.mayBeNegative || *c.value >= 0)) continue;
        Log::Warning("NavMeshAgent '" + transform().GetPath() + "': " + c.name + " " +
                     ToString(*c.value) + " is not usable; using " + ToString(c.fallback) + ".");
        *c.value = c.fallback;
    }
    *s_ = State{};
    NavigationSystem::Get().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    NavigationSystem::Get().RemoveAgent(this);
    *s_ = State{};
}

void NavMeshAgent::FailOnce(const std::string& why) const {
    if (s_->warned) return;
    s_->warned = true;
    Log::Warning("NavMeshAgent '" + transform().GetPath() + "': " + why);
}

// Cheap while the agent is already on the current mesh. An agent that found no mesh nearby keeps
// onMesh false, so each later call tries again from its transform.
bool NavMeshAgent::EnsurePlaced() const {
    State& s = *s_;
    NavigationSystem& sys = NavigationSystem::Get();
    const nav::DetourMesh* mesh = sys.mesh();
    if (s.generation == sys.meshGeneration() && s.onMesh) return true;
    // Has to be read before the generation is overwritten below.
    bool newMesh = s.generation != sys.meshGeneration();
    bool hadPath = s.hasPath;
    // The transform sits baseOffset above the surface: at y 1.5 with an offset of 0.5 the search
    // starts from y 1. An agent already on a mesh is snapped from its last surface point instead.
    Vector3 from = s.onMesh ? s.position : transform().position() - Vector3::up() * baseOffset;
    s.generation = sys.meshGeneration();
    s.onMesh = false;
    s.poly = 0;
    // Polygon refs belong to the mesh they came from, so the corridor cannot be carried over to a
    // new one. The destination is a plain point and survives for Replan.
    if (newMesh) {
        s.corridor.clear();
        s.hasPath = false;
        s.path.ClearCorners();
    }
    if (!mesh) return false;
    Vector3 nearest;
    dtPolyRef ref = mesh->FindNearest(from, mesh->snapExtents(), nearest);
    if (!ref) return false;
    s.poly = ref;
    s.position = nearest;
    s.onMesh = true;
    s.cornersStale = true;
    // A rebuilt mesh: walk on to where the agent was going.
    if (newMesh && hadPath) const_cast<NavMeshAgent*>(this)->Replan();
    return true;
}

void NavMeshAgent::Replan() {
    State& s = *s_;
    const nav::DetourMesh* mesh = NavigationSystem::Get().mesh();
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.cornersStale = true;
    if (!mesh || !s.onMesh) return;
    // A copy, because the same call writes the snapped target back into s.destination.
    const Vector3 goal = s.destination;
    s.status = mesh->FindPath(s.poly, s.position, goal, s.corridor, s.path.corners, &s.destination);
    s.path.status = s.status;
    s.hasPath = s.status != NavMeshPathStatus::PathInvalid;
    if (s.hasPath) {
        // FindPath reports PathInvalid when it has no corners, so back() has an element here. The
        // corners already start at the current position and need no refresh.
        s.pathEnd = s.path.corners.back();
        s.cornersStale = false;
    }
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    State& s = *s_;
    if (!finite(target)) {
        Log::Warning("NavMeshAgent '" + transform().GetPath() +
                     "': SetDestination ignored a point that is not finite.");
        return false;
    }
    // Placed before the new target is stored: on a rebuilt mesh this may first replan to the old
    // destination, which the lines below then replace.
    if (!EnsurePlaced()) {
        ResetPath();
        FailOnce(NavigationSystem::Get().mesh()
                     ? "SetDestination failed: the agent is not on the nav mesh."
                     : "SetDestination failed: there is no nav mesh.");
        return false;
    }
    s.destination = target;
    Replan();
    if (!s.hasPath) {
        // A failed request also ends the path the agent had before.
        s.destination = s.position;
        FailOnce("SetDestination failed: no path to " + describe(target) + ".");
        return false;
    }
    s.warned = false;
    return true;
}

// Velocity is left alone, so an agent that loses its path slows down in Step at its acceleration
// instead of stopping dead.
void NavMeshAgent::ResetPath() {
    State& s = *s_;
    s.hasPath = false;
    s.status = NavMeshPathStatus::PathInvalid;
    s.corridor.clear();
    s.path.ClearCorners();
    s.desired = Vector3::zero();
    s.cornersStale = false;
}

Vector3 NavMeshAgent::destination() const {
    EnsurePlaced();
    return s_->hasPath ? s_->destination : s_->position;
}

bool NavMeshAgent::hasPath() const {
    EnsurePlaced();
    return s_->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    EnsurePlaced();
    // EnsurePlaced clears hasPath but not status when the mesh changes, so status counts only
    // while hasPath is set.
    return s_->hasPath ? s_->status : NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::RefreshCorners() const {
    State& s = *s_;
    if (!s.cornersStale) return;
    s.cornersStale = false;
    if (!s.hasPath) {
        s.path.ClearCorners();
        return;
    }
    const nav::DetourMesh* mesh = NavigationSystem::Get().mesh();
    // Each caller runs EnsurePlaced first, which drops the path when the mesh generation changes,
    // so the corridor's polygons belong to this mesh.
    mesh->StraightCorners(s.position, s.pathEnd, s.corridor.data(),
                          static_cast<int>(s.corridor.size()), s.path.corners);
    // An empty list would measure as length 0 and make Step believe the agent had arrived; a
    // straight line to the end keeps it walking.
    if (s.path.corners.empty()) s.path.corners = {s.position, s.pathEnd};
    s.path.status = s.status;
}

const NavMeshPath& NavMeshAgent::path() const {
    EnsurePlaced();
    RefreshCorners();
    return s_->path;
}

// Measured along the corners: (0,0,0), (3,0,0), (3,0,4) give 7, not the direct 5. For a partial
// path it is the distance to the reachable end, not to the destination.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return Mathf::Infinity;
    RefreshCorners();
    return s_->path.length();
}

Vector3 NavMeshAgent::steeringTarget() const {
    const NavMeshPath& p = path();
    const Vector3 here = s_->position;
    // The first corner is usually the agent's own position, which gives no direction. Distances
    // are taken flat, so a corner straight above or below is passed over too.
    for (const Vector3& c : p.corners)
        if (flat(c - here).magnitude() > kCornerReached) return c;
    return p.corners.empty() ? here : p.corners.back();
}

Vector3 NavMeshAgent::velocity() const { return s_->velocity; }
// The next Step starts from this velocity, without its vertical part, and pulls it toward the
// desired one.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (finite(v)) s_->velocity = v;
}
Vector3 NavMeshAgent::desiredVelocity() const { return s_->desired; }

Vector3 NavMeshAgent::nextPosition() const {
    if (EnsurePlaced()) return s_->position;
    return transform().position() - Vector3::up() * baseOffset;
}

bool NavMeshAgent::isOnNavMesh() const { return EnsurePlaced(); }

// The threshold is squared: it stands for a speed of 0.01.
bool NavMeshAgent::isMoving() const { return s_->onMesh && s_->velocity.sqrMagnitude() > 1e-4f; }

namespace {
// Moves (poly, pos) toward `target` over the mesh surface, keeping the corridor joined.
void MoveOnSurface(const nav::DetourMesh& mesh, dtPolyRef& poly, Vector3& pos,
                   const Vector3& target, std::vector<dtPolyRef>& corridor) {
    float result[3];
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    // On failure the polygon, position and corridor all stay as they were.
    if (dtStatusFailed(mesh.query().moveAlongSurface(poly, nav::ToFloats(pos),
                                                     nav::ToFloats(target), &mesh.filter(), result,
                                                     visited, &nvisited, kMaxVisited)) ||
        nvisited == 0)
        return;
    poly = visited[nvisited - 1];
    Vector3 moved(result[0], result[1], result[2]);
    // Detour does not project the result of the move onto the surface, so the height is looked up
    // on the final polygon.
    moved.y = mesh.HeightAt(poly, moved);
    pos = moved;
    if (!corridor.empty()) MergeCorridorStart(corridor, visited, nvisited);
}

} // namespace

// Slides from the current point, so mesh borders hold the agent back; Warp is the call that jumps.
// The transform is not written here.
void NavMeshAgent::SetNextPosition(const Vector3& p) {
    if (!finite(p) || !EnsurePlaced()) return;
    State& s = *s_;
    MoveOnSurface(*NavigationSystem::Get().mesh(), s.poly, s.position, p, s.corridor);
    s.cornersStale = true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    State& s = *s_;
    const nav::DetourMesh* mesh = NavigationSystem::Get().mesh();
    Vector3 nearest;
    dtPolyRef ref = 0;
    if (mesh && finite(position)) ref = mesh->FindNearest(position, mesh->snapExtents(), nearest);
    if (!ref) {
        Log::Warning("NavMeshAgent '" + transform().GetPath() + "': Warp to " + describe(position) +
                     " failed: no nav mesh near that point.");
        return false;
    }
    EnsurePlaced(); // settles the mesh generation first, so the warp is not undone
    s.generation = NavigationSystem::Get().meshGeneration();
    s.poly = ref;
    s.position = nearest;
    s.onMesh = true;
    ResetPath();
    s.velocity = Vector3::zero();
    // Also records the position as the agent's own write, so the next Step does not take the warp
    // for an outside move.
    WriteTransform();
    return true;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& out) const {
    out.ClearCorners();
    if (!finite(target) || !EnsurePlaced()) return false;
    out.status = NavigationSystem::Get().mesh()->FindPath(s_->poly, s_->position, target,
                                                          s_->scratch, out.corners);
    return out.status != NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::WriteTransform() {
    State& s = *s_;
    Vector3 p = s.position + Vector3::up() * baseOffset;
    transform().SetPosition(p);
    // Read back instead of storing p, so that any rounding in the transform is not mistaken for a
    // teleport.
    s.lastWritten = transform().position();
    s.wroteTransform = true;
}

void NavMeshAgent::Step(float dt) {
    State& s = *s_;
    if (!EnsurePlaced()) {
        s.velocity = s.desired = Vector3::zero();
        return;
    }
    const nav::DetourMesh& mesh = *NavigationSystem::Get().mesh();

    // Someone moved the transform (a teleport in game code): continue from there.
    if (updatePosition && s.wroteTransform &&
        (transform().position() - s.lastWritten).sqrMagnitude() > kMovedSqr) {
        Vector3 nearest;
        Vector3 feet = transform().position() - Vector3::up() * baseOffset;
        // With no mesh near the new spot the agent keeps its old place, and WriteTransform at the
        // end of the step puts the object back there.
        if (dtPolyRef ref = mesh.FindNearest(feet, mesh.snapExtents(), nearest)) {
            s.poly = ref;
            s.position = nearest;
            s.velocity = Vector3::zero();
            if (s.hasPath) Replan();
        }
    }
    // Forgets the last write, so the object is not seen as teleported when updatePosition is
    // switched on again.
    if (!updatePosition) s.wroteTransform = false;
    // A zero time step still follows a teleport above, but must stop before the division by dt
    // below.
    if (dt <= 0) return;

    // Steering: head for the next corner, braking so as to halt at the stopping distance.
    RefreshCorners();
    float distLeft = Mathf::Infinity;
    s.desired = Vector3::zero();
    if (s.hasPath && !isStopped) {
        // A path of 5 with a stopping distance of 2 leaves 3. The result is negative once the
        // agent is inside the stopping distance.
        distLeft = s.path.length() - std::max(0.0f, stoppingDistance);
        if (distLeft > kArrived) {
            Vector3 dir = flat(steeringTarget() - s.position).normalized();
            float want = std::max(0.0f, speed);
            // The highest speed that can still brake to zero over the distance left, from v² =
            // 2ad: with acceleration 8 and 0.25 to go it is 2.
            if (autoBraking)
                want = std::min(want, std::sqrt(2.0f * std::max(0.0f, acceleration) * distLeft));
            s.desired = dir * want;
        }
    }
    // The change per step is bounded: acceleration 8 over 0.05 seconds alters the velocity by at
    // most 0.4. Without a path the desired velocity is zero, so this does the braking.
    Vector3 v =
        Vector3::MoveTowards(flat(s.velocity), s.desired, std::max(0.0f, acceleration) * dt);
    Vector3 step = v * dt;
    bool arriving = false;
    // The last step is cut to the distance left so the agent does not overshoot. Inside the
    // stopping distance distLeft is negative, the test holds for every step length, and the agent
    // halts at once.
    if (s.hasPath && !isStopped && step.magnitude() >= distLeft) {
        step = distLeft > 0 ? step.normalized() * distLeft : Vector3::zero();
        arriving = true;
    }

    Vector3 before = s.position;
    if (step.sqrMagnitude() > 0) {
        MoveOnSurface(mesh, s.poly, s.position, s.position + step, s.corridor);
        s.cornersStale = true;
    }
    // Taken from the distance really covered, so an agent held back by a border loses speed
    // instead of storing it up.
    s.velocity = arriving ? Vector3::zero() : (s.position - before) / dt;

    if (updateRotation) {
        // Faces where it wants to go, or where it is still sliding when steering asks for nothing.
        // With neither, the rotation stays, since a zero vector has no direction to look in.
        Vector3 face = s.desired.sqrMagnitude() > 1e-6f ? s.desired : flat(s.velocity);
        if (face.sqrMagnitude() > 1e-6f) {
            Quaternion goal = Quaternion::LookRotation(face.normalized());
            transform().SetRotation(Quaternion::RotateTowards(transform().rotation(), goal,
                                                              std::max(0.0f, angularSpeed) * dt));
        }
    }
    // With updatePosition off only the internal position advances, and game code can read it
    // through nextPosition.
    if (updatePosition) WriteTransform();
}

} // namespace engine
