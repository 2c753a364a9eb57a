#pragma once
// Per-scene nav mesh settings: put one on any object of a scene to build that scene's mesh for
// other agent sizes or a coarser grid. Fields a scene file leaves out keep the values of
// assets/data/navigation.json.
#include "platform/object/Component.h"

namespace engine {

struct NavMeshBuildSettings;

class NavMeshSettings : public Behaviour {
    CORNER_COMPONENT(NavMeshSettings, Behaviour)
public:
    NavMeshSettings();

    float agentRadius;
    float agentHeight;
    float agentClimb;
    float agentSlope;
    float cellSize;
    float cellHeight;

    NavMeshBuildSettings ToBuildSettings() const;
};

} // namespace engine
