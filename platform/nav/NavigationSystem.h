#pragma once
// The navigation subsystem: builds the nav mesh of each scene as it loads (from its walkable and
// static objects, with the settings of assets/data/navigation.json or the scene's
// NavMeshSettings), and moves every enabled NavMeshAgent once a frame, in the systems step after
// Update.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/loop/EngineSystem.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshAgent;
namespace nav {
class DetourMesh;
}

class NavigationSystem final : public EngineSystem {
public:
    static NavigationSystem& Get();
    ~NavigationSystem() override;

    const char* systemName() const override { return "Navigation"; }
    void FrameUpdate(float dt) override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void Reset() override;

    // Builds (or rebuilds) the mesh from the scene's current objects; false, with a log line
    // saying why, when there is none. Agents are put back onto the new mesh.
    bool BuildNavMesh(Scene& scene);
    // Builds from geometry gathered elsewhere (tools, benchmarks).
    bool BuildNavMesh(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                      const std::string& label);
    void ClearNavMesh();

    // The settings a scene's mesh is built with: the file's, or its NavMeshSettings component's.
    static NavMeshBuildSettings SettingsFor(Scene& scene);

    // One line for --verbose: "NavMesh: 212 polys, 4 agents, 3 moving".
    std::string Summary() const override;

    const nav::DetourMesh* mesh() const { return mesh_.get(); }
    // Bumped on every build or clear, so agents know their polygon references went stale.
    int meshGeneration() const { return generation_; }
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    // NavMeshAgent only.
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);

private:
    NavigationSystem() = default;
    void SetMesh(std::unique_ptr<nav::DetourMesh> mesh);
    bool Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
               const std::string& label, LogType failure);

    std::unique_ptr<nav::DetourMesh> mesh_;
    Scene* meshScene_ = nullptr;
    int generation_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

} // namespace engine
