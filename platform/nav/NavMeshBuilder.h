#pragma once
// Builds a scene's nav mesh with Recast. Static geometry comes from geometry providers: for every
// active object flagged walkable (`"walkable": true`) or static (`"static": true`), each provider
// may add the object's triangles; a walkable object's triangles become floor, a static one's are
// obstacles that block and are kept clear of by the agent radius.
#include <functional>
#include <memory>
#include <string>

#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace engine {

class GameObject;
class Scene;
namespace nav {
class DetourMesh;
}

class NavMeshBuilder {
public:
    using GeometryProvider = std::function<void(GameObject&, NavGeometry&)>;

    // Returns an id for RemoveGeometryProvider. Providers are asked in the order added.
    static int AddGeometryProvider(GeometryProvider provider);
    static void RemoveGeometryProvider(int id);

    struct Collected {
        int walkableObjects = 0; // walkable objects that gave triangles
        int obstacleObjects = 0; // static, not walkable objects that gave triangles
        int flaggedObjects = 0;  // active objects flagged walkable or static, geometry or not
    };
    // Gathers the geometry of the scene's active objects into `out`. Warns about walkable
    // objects that give no triangles and about triangles that had to be dropped.
    static Collected CollectGeometry(Scene& scene, NavGeometry& out);

    // The Detour mesh for the geometry, or null with `error` saying why (no walkable
    // triangles, nothing left after keeping the agent radius clear, too large an area...).
    static std::unique_ptr<nav::DetourMesh>
    Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings, std::string& error);
};

} // namespace engine
