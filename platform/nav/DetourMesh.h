#pragma once
// Internal to platform/nav (and the nav benchmark): the built Detour mesh with its query object,
// and the path code NavMesh and NavMeshAgent share. Game code uses NavMesh and NavMeshAgent.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshPath.h"

namespace engine::nav {

// Corridors longer than this many polygons are cut short (reported as partial); a shop-sized
// mesh needs a few dozen.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = kMaxPathPolys + 1;
constexpr unsigned short kWalkFlag = 1;

class DetourMesh {
public:
    // Takes ownership of `mesh` (its tile data included).
    DetourMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings, int polyCount);
    ~DetourMesh();
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    bool ok() const { return query_ != nullptr; }
    const dtNavMesh& mesh() const { return *mesh_; }
    const dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    int polyCount() const { return polyCount_; }

    // Half extents for snapping points (destinations, agents) onto the mesh: a step or two
    // sideways and about an agent's height up or down.
    const float* snapExtents() const { return snapExtents_; }

    // The polygon nearest to `p` within `halfExtents`, and the point on it; 0 when none.
    dtPolyRef FindNearest(const Vector3& p, const float* halfExtents, Vector3& nearest) const;
    // The surface height under `p` on `ref`, or p.y when Detour cannot tell.
    float HeightAt(dtPolyRef ref, const Vector3& p) const;

    // Corridor from start to end. False when no path exists at all; `partial` when it ends
    // short of endRef, with `reachedEnd` the closest reachable point to `end`.
    bool PlanCorridor(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef,
                      const Vector3& end, std::vector<dtPolyRef>& polys, Vector3& reachedEnd,
                      bool& partial) const;
    // The straight-path corners along a corridor, start and end included.
    void StraightCorners(const Vector3& start, const Vector3& end, const dtPolyRef* polys,
                         int count, std::vector<Vector3>& corners) const;

    // The path query agents and NavMesh::CalculatePath share: snap the target onto the mesh,
    // plan the corridor from (startRef, start), straighten it. PathInvalid leaves `polys` and
    // `corners` empty. `snappedTarget` gets the target's point on the mesh.
    NavMeshPathStatus FindPath(dtPolyRef startRef, const Vector3& start, const Vector3& target,
                               std::vector<dtPolyRef>& polys, std::vector<Vector3>& corners,
                               Vector3* snappedTarget = nullptr) const;

private:
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    NavMeshBuildSettings settings_;
    int polyCount_ = 0;
    float snapExtents_[3] = {1, 2, 1};
    // Detour's output buffers; queries run on the main thread only.
    mutable dtPolyRef polyScratch_[kMaxPathPolys] = {};
    mutable float cornerScratch_[kMaxCorners * 3] = {};
};

inline const float* ToFloats(const Vector3& v) { return &v.x; }

} // namespace engine::nav
