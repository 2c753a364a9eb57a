/*
 * Answers point and path queries for the current scene, fetching the mesh from NavigationSystem on
 * each call, and measures paths. A query resets its output first, then returns false when there is
 * no mesh or the input is not finite. CalculatePath snaps only the source itself;
 * DetourMesh::FindPath snaps the target and plans the way.
 */
#include "platform/nav/NavMesh.h"

#include <cmath>

#include "platform/nav/DetourMesh.h"
#include "platform/nav/NavigationSystem.h"

namespace engine {

float NavMeshPath::length() const {
    // Fewer than two corners give a length of 0.
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i)
        sum += Vector3::Distance(corners[i - 1], corners[i]);
    return sum;
}

namespace {
bool finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    hit.position = Vector3(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity);
    hit.distance = Mathf::Infinity;
    const nav::DetourMesh* mesh = NavigationSystem::Get().mesh();
    // The negated comparison refuses NaN as well as negative distances.
    if (!mesh || !finite(sourcePosition) || !(maxDistance >= 0)) return false;
    // Detour searches a box; the box is cut down to the sphere afterwards.
    float r = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const float extents[3] = {r, r, r};
    Vector3 nearest;
    if (!mesh->FindNearest(sourcePosition, extents, nearest)) return false;
    float d = Vector3::Distance(sourcePosition, nearest);
    // With maxDistance 1 the box also covers an offset of (0.9, 0, 0.9), which is about 1.27 away,
    // so such a point is found but refused here.
    if (d > maxDistance) return false;
    hit.position = nearest;
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                            NavMeshPath& path) {
    path.ClearCorners();
    const nav::DetourMesh* mesh = NavigationSystem::Get().mesh();
    if (!mesh || !finite(sourcePosition) || !finite(targetPosition)) return false;
    Vector3 start;
    dtPolyRef startRef = mesh->FindNearest(sourcePosition, mesh->snapExtents(), start);
    if (!startRef) return false;
    static std::vector<dtPolyRef> corridor; // reused: queries run on the main thread
    path.status = mesh->FindPath(startRef, start, targetPosition, corridor, path.corners);
    return path.status != NavMeshPathStatus::PathInvalid;
}

bool NavMesh::isBuilt() { return NavigationSystem::Get().mesh() != nullptr; }

int NavMesh::polygonCount() {
    const nav::DetourMesh* mesh = NavigationSystem::Get().mesh();
    return mesh ? mesh->polyCount() : 0;
}

} // namespace engine
