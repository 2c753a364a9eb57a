/*
 * Answers nearest-point, height and path queries on a built Detour mesh. FindPath chains the
 * steps: FindNearest snaps the target, PlanCorridor finds the polygons to cross, and
 * StraightCorners turns them into points to walk through. The caller supplies a start that is
 * already on the mesh, together with its polygon. Planning and straightening share scratch buffers
 * held by the object, so two path queries must not overlap. Check ok() after construction, because
 * the queries use the query object without testing it.
 */
#include "platform/nav/DetourMesh.h"

#include <algorithm>

namespace engine::nav {

namespace {
// Enough for findNearestPoly and findPath over a few thousand polygons.
constexpr int kQueryNodes = 4096;
} // namespace

DetourMesh::DetourMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings, int polyCount)
    : mesh_(mesh), settings_(settings), polyCount_(polyCount) {
    filter_.setIncludeFlags(kWalkFlag);
    filter_.setExcludeFlags(0);
    // An agent radius of 0.5 gives 1.5 to each side; a radius of 0.2 would give 0.6 and is raised
    // to 1.
    float side = std::max(1.0f, settings.agentRadius * 3.0f);
    snapExtents_[0] = snapExtents_[2] = side;
    snapExtents_[1] = std::max(1.0f, settings.agentHeight);
    query_ = dtAllocNavMeshQuery();
    if (query_ && dtStatusFailed(query_->init(mesh_, kQueryNodes))) {
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
}

DetourMesh::~DetourMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

dtPolyRef DetourMesh::FindNearest(const Vector3& p, const float* halfExtents,
                                  Vector3& nearest) const {
    dtPolyRef ref = 0;
    float out[3];
    // Detour can succeed and still return a zero ref when the box holds no polygon, so both are
    // tested. `nearest` is left untouched on failure.
    if (dtStatusFailed(query_->findNearestPoly(ToFloats(p), halfExtents, &filter_, &ref, out)) ||
        !ref)
        return 0;
    nearest = Vector3(out[0], out[1], out[2]);
    return ref;
}

float DetourMesh::HeightAt(dtPolyRef ref, const Vector3& p) const {
    float h = p.y;
    if (dtStatusFailed(query_->getPolyHeight(ref, ToFloats(p), &h))) return p.y;
    return h;
}

bool DetourMesh::PlanCorridor(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef,
                              const Vector3& end, std::vector<dtPolyRef>& polys,
                              Vector3& reachedEnd, bool& partial) const {
    int count = 0;
    dtStatus status = query_->findPath(startRef, endRef, ToFloats(start), ToFloats(end), &filter_,
                                       polyScratch_, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count <= 0) {
        polys.clear();
        return false;
    }
    polys.assign(polyScratch_, polyScratch_ + count);
    // Detour also succeeds when the target cannot be reached, returning the way to the polygon it
    // got closest with, so the last polygon has to be compared with endRef.
    partial = polys.back() != endRef || (status & DT_PARTIAL_RESULT) != 0;
    reachedEnd = end;
    if (polys.back() != endRef) {
        // The corridor stops short: aim for the point of its last polygon nearest the target.
        float closest[3];
        if (dtStatusSucceed(
                query_->closestPointOnPoly(polys.back(), ToFloats(end), closest, nullptr)))
            reachedEnd = Vector3(closest[0], closest[1], closest[2]);
    }
    return true;
}

void DetourMesh::StraightCorners(const Vector3& start, const Vector3& end, const dtPolyRef* polys,
                                 int count, std::vector<Vector3>& corners) const {
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(ToFloats(start), ToFloats(end), polys, count,
                                                cornerScratch_, nullptr, nullptr, &n, kMaxCorners)))
        n = 0;
    corners.resize(n);
    // Corners are packed as x, y, z: corner 2 sits at floats 6, 7 and 8.
    for (int i = 0; i < n; ++i)
        corners[i] =
            Vector3(cornerScratch_[3 * i], cornerScratch_[3 * i + 1], cornerScratch_[3 * i + 2]);
}

NavMeshPathStatus DetourMesh::FindPath(dtPolyRef startRef, const Vector3& start,
                                       const Vector3& target, std::vector<dtPolyRef>& polys,
                                       std::vector<Vector3>& corners,
                                       Vector3* snappedTarget) const {
    corners.clear();
    Vector3 end;
    dtPolyRef endRef = FindNearest(target, snapExtents_, end);
    if (!endRef) {
        polys.clear();
        return NavMeshPathStatus::PathInvalid;
    }
    // Written before planning, so the caller gets the snapped point even when no path to it is
    // found.
    if (snappedTarget) *snappedTarget = end;
    Vector3 reached;
    bool partial = false;
    if (!PlanCorridor(startRef, start, endRef, end, polys, reached, partial))
        return NavMeshPathStatus::PathInvalid;
    StraightCorners(start, reached, polys.data(), static_cast<int>(polys.size()), corners);
    // PlanCorridor has filled `polys` by now; clearing it keeps both outputs empty for an invalid
    // path.
    if (corners.empty()) {
        polys.clear();
        return NavMeshPathStatus::PathInvalid;
    }
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

} // namespace engine::nav
