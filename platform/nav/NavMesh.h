#pragma once
// Queries on the current scene's nav mesh (built at scene load, see NavigationSystem). Every query
// answers "nothing found" while there is no mesh.
#include "platform/core/Vector3.h"
#include "platform/nav/NavMeshPath.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;   // the point found on the mesh
    Vector3 normal;     // up for a hit from SamplePosition
    float distance = 0; // from the query point
    bool hit = false;
};

class NavMesh {
public:
    // The point of the mesh nearest to `sourcePosition`, if one lies within `maxDistance`.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance);
    // A path between two points (each snapped onto the mesh first, a step or two sideways and
    // an agent's height up or down). True for complete and partial paths; `path.status` says
    // which.
    static bool CalculatePath(const Vector3& sourcePosition, const Vector3& targetPosition,
                              NavMeshPath& path);
    static bool isBuilt();
    static int polygonCount();
};

} // namespace engine
