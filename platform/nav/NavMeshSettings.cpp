#include "platform/nav/NavMeshSettings.h"

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(NavMeshSettings) {
    t.Field("agentRadius", &NavMeshSettings::agentRadius);
    t.Field("agentHeight", &NavMeshSettings::agentHeight);
    t.Field("agentClimb", &NavMeshSettings::agentClimb);
    t.Field("agentSlope", &NavMeshSettings::agentSlope);
    t.Field("cellSize", &NavMeshSettings::cellSize);
    t.Field("cellHeight", &NavMeshSettings::cellHeight);
}

NavMeshSettings::NavMeshSettings() {
    // Start from the game-wide file so a scene only writes what it changes; its problems are
    // reported when the mesh is built.
    NavMeshBuildSettings s = NavMeshBuildSettings::FromFile(true);
    agentRadius = s.agentRadius;
    agentHeight = s.agentHeight;
    agentClimb = s.agentClimb;
    agentSlope = s.agentSlope;
    cellSize = s.cellSize;
    cellHeight = s.cellHeight;
}

NavMeshBuildSettings NavMeshSettings::ToBuildSettings() const {
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentClimb = agentClimb;
    s.agentSlope = agentSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    return s;
}

} // namespace engine
