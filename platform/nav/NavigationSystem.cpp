/*
 * Holds the current nav mesh and the agents that walk on it. Loading a scene gathers its geometry,
 * picks its settings and builds a mesh; each frame then steps the registered agents. Every change
 * of mesh goes through SetMesh, which also raises generation_, so a different count means the mesh
 * was replaced or dropped. meshScene_ remembers which scene the mesh was built from, so unloading
 * some other scene leaves it in place.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/nav/DetourMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"

namespace engine {

NavigationSystem& NavigationSystem::Get() {
    static NavigationSystem instance;
    return instance;
}

// Defined here because destroying the unique_ptr needs the complete DetourMesh type.
NavigationSystem::~NavigationSystem() = default;

// An agent added twice is kept once, so it moves only one step a frame. The list holds raw
// pointers, so an agent must be removed before it is destroyed.
void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) { std::erase(agents_, agent); }

void NavigationSystem::FrameUpdate(float dt) {
    // Agents touch only their own state and transform, so the list cannot change meanwhile.
    for (NavMeshAgent* agent : agents_)
        agent->Step(dt);
}

void NavigationSystem::SceneLoaded(Scene& scene) { BuildNavMesh(scene); }

void NavigationSystem::SceneUnloading(Scene& scene) {
    if (&scene == meshScene_) ClearNavMesh();
}

void NavigationSystem::Reset() {
    ClearNavMesh();
    agents_.clear();
}

void NavigationSystem::SetMesh(std::unique_ptr<nav::DetourMesh> mesh) {
    mesh_ = std::move(mesh);
    ++generation_;
}

void NavigationSystem::ClearNavMesh() {
    // With no mesh to drop, generation_ stays as it is, so repeated clears do not look like mesh
    // changes.
    if (mesh_) SetMesh(nullptr);
    meshScene_ = nullptr;
}

NavMeshBuildSettings NavigationSystem::SettingsFor(Scene& scene) {
    // Read even if a component is found below: this call logs the file's problems, and its values
    // replace bad ones in the component.
    NavMeshBuildSettings fromFile = NavMeshBuildSettings::FromFile();
    NavMeshSettings* found = nullptr;
    for (GameObject* root : scene.GetRootGameObjects())
        World::VisitTree(*root, false, [&](GameObject& go) {
            for (NavMeshSettings* c : go.GetComponents<NavMeshSettings>()) {
                if (!c->enabled()) continue;
                // The first enabled component in visiting order wins; later ones only cause a
                // warning.
                if (!found)
                    found = c;
                else
                    Log::Warning("NavMesh: scene '" + scene.name() + "' has more than one " +
                                 "NavMeshSettings; '" + go.transform().GetPath() + "' is ignored.");
            }
        });
    if (!found) return fromFile;
    NavMeshBuildSettings s = found->ToBuildSettings();
    std::vector<std::string> problems;
    // The file's values were already checked, so the result is in range. A component's agentSlope
    // of 95 with 50 in the file ends up as 50.
    s.Validate(fromFile, problems);
    for (auto& p : problems)
        Log::Error("NavMeshSettings on '" + found->transform().GetPath() + "': " + p +
                   "; using the settings file's value.");
    return s;
}

bool NavigationSystem::BuildNavMesh(Scene& scene) {
    NavGeometry geometry;
    NavMeshBuilder::Collected collected = NavMeshBuilder::CollectGeometry(scene, geometry);
    // A menu or cut-scene without any navigation is fine; a scene that has agents or static
    // geometry but no usable mesh deserves a warning.
    bool wantsMesh = collected.flaggedObjects > 0;
    // This walk passes true where the collecting one passes false, so agents on inactive objects
    // also make a missing mesh a warning.
    for (GameObject* root : scene.GetRootGameObjects())
        World::VisitTree(*root, true, [&](GameObject& go) {
            if (go.GetComponent<NavMeshAgent>() || go.GetComponent<NavMeshSettings>())
                wantsMesh = true;
        });
    bool built = Build(geometry, SettingsFor(scene), "scene '" + scene.name() + "'",
                       wantsMesh ? LogType::Warning : LogType::Log);
    // Must follow Build, which resets meshScene_ to null.
    meshScene_ = built ? &scene : nullptr;
    return built;
}

// A mesh built this way belongs to no scene, so unloading a scene does not clear it; it stays
// until the next build, ClearNavMesh or Reset.
bool NavigationSystem::BuildNavMesh(const NavGeometry& geometry,
                                    const NavMeshBuildSettings& settings,
                                    const std::string& label) {
    return Build(geometry, settings, label, LogType::Warning);
}

bool NavigationSystem::Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                             const std::string& label, LogType failure) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    std::unique_ptr<nav::DetourMesh> mesh = NavMeshBuilder::Build(geometry, settings, error);
    meshScene_ = nullptr;
    if (!mesh) {
        // The previous mesh goes even when the build fails, so agents do not keep walking on the
        // floor of an earlier scene.
        SetMesh(nullptr);
        Log::Write(failure, "NavMesh: " + label + " has no nav mesh: " + error +
                                ". Agents there find no paths.");
        return false;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Logged before the move below, which leaves `mesh` null. The time covers the build alone, not
    // the gathering of geometry.
    Log::Info("NavMesh: " + label + ": " + ToString(mesh->polyCount()) + " polygons from " +
              ToString(static_cast<unsigned long>(geometry.size())) + " triangles in " +
              FormatFixed(ms, 1) + " ms.");
    SetMesh(std::move(mesh));
    return true;
}

// Nothing is cached: the agents are asked on each call, and a null mesh_, as after a failed build,
// reads as "no mesh".
std::string NavigationSystem::Summary() const {
    int moving = 0;
    for (const NavMeshAgent* a : agents_)
        moving += a->isMoving() ? 1 : 0;
    std::string polys = mesh_ ? ToString(mesh_->polyCount()) + " polys" : "no mesh";
    return "NavMesh: " + polys + ", " + ToString(static_cast<int>(agents_.size())) + " agents, " +
           ToString(moving) + " moving";
}

} // namespace engine
