#pragma once
// The agent and voxel settings a nav mesh is built for. The defaults suit a person walking in a
// small shop; assets/data/navigation.json replaces them for the whole game and a scene's
// NavMeshSettings component for one scene.
#include <string>
#include <vector>

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.35f; // metres kept clear of walls and obstacles
    float agentHeight = 2.0f;  // clearance needed under ceilings and tables
    float agentClimb = 0.4f;   // highest step walked up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.15f;    // horizontal voxel size
    float cellHeight = 0.05f;  // vertical voxel size

    // Checks every value; names the bad ones ("agentRadius must be ...") in `problems` and
    // puts the matching value of `fallback` back, so a bad entry loses none of the good ones.
    bool Validate(const NavMeshBuildSettings& fallback, std::vector<std::string>& problems);

    // "data/navigation.json" under the assets folder, read on each call (scene loads only).
    // A missing file gives the defaults; a bad one logs an error per problem unless quiet and
    // keeps the good values.
    static NavMeshBuildSettings FromFile(bool quiet = false);
    static const char* kFile;
};

} // namespace engine
