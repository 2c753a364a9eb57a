#pragma once
// A computed path: its corners from start to end and whether it reaches the target.
#include <vector>

#include "platform/core/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete, // reaches the target
    PathPartial,  // ends at the reachable point nearest the target
    PathInvalid,  // no path
};

class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Straight-line corners along the mesh, the start and the end included.
    std::vector<Vector3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the corner-to-corner distances.
    float length() const;
};

} // namespace engine
