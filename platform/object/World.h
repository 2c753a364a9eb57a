#pragma once
// World: owns every scene object and runs the object lifecycle — Awake/OnEnable on activation,
// Start before the first Update, the per-hook call lists in execution order, deferred destruction
// and Instantiate. The Engine drives it once per frame (platform/loop/Engine.h).
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Scene.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Transform;
class TypeInfo;

class World {
public:
    static World& Get();

    // Scenes: the active one (where new objects go) and the one kept across loads.
    Scene* activeScene() const { return active_; }
    Scene& persistentScene() { return *persistent_; }
    Scene* CreateScene(std::string name, int buildIndex, std::string path);
    void SetActiveScene(Scene* scene) { active_ = scene; }
    // Makes the scene live: every active object gets Awake/OnEnable in execution order.
    void ActivateScene(Scene& scene);
    // Destroys every object of the scene (OnDisable, then all OnDestroy, then frees).
    void UnloadScene(Scene& scene);
    // Tears everything down (tests, shutdown).
    void Reset();

    // Creation.
    GameObject* CreateObject(std::string name, Scene* scene);
    // Objects of a template (not in a scene): never active, never updated.
    GameObject* CreateTemplateObject(std::string name);
    // Deep copy with reference remapping; the copy lands in the active scene and is activated.
    // Objects of a scene that is not loaded yet stay inactive until ActivateScene.
    GameObject* Clone(GameObject& original, Transform* parent, const struct Vector3* position,
                      const struct Quaternion* rotation, Scene* scene = nullptr,
                      bool keepName = false);
    // Adds a component, running Awake/OnEnable at once if the object is active.
    Component* Attach(GameObject& go, std::unique_ptr<Component> component, const TypeInfo& type);

    // Activation and enabling.
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void OnParentChanged(GameObject& go);
    void MoveToScene(GameObject& root, Scene& scene);

    // Destruction.
    void Destroy(Object* target, float delay);
    void DestroyImmediate(Object* target);
    // Frame step 7: destroys what is due. `now` is the scaled game time.
    void ProcessDestroys(double now);
    bool IsPendingDestroy(const Object* target) const;

    // Frame steps.
    void RunStarts();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();
    void RunQuit();

    // Visiting (scene order: roots in order, depth first).
    static void VisitTree(GameObject& root, bool includeInactive,
                          const std::function<void(GameObject&)>& visit);
    void VisitScenes(bool includeInactive, const std::function<void(GameObject&)>& visit) const;
    // Whether VisitScenes visits `go`.
    bool IsVisited(const GameObject& go, bool includeInactive) const;
    // "A/B/C" from a scene root; the first match in scene order.
    GameObject* FindPath(std::string_view path, bool includeInactive) const;
    GameObject* FindName(std::string_view name, bool includeInactive) const;

    size_t objectCount() const { return objects_.size(); }

private:
    World();
    void ActivateTree(GameObject& go, std::vector<Component*>* collect);
    void DeactivateTree(GameObject& go);
    void Awaken(Component& c);
    void EnableCall(Component& c);
    void DisableCall(Component& c);
    void QueueStart(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void DetachFromParentAndScene(GameObject& go);
    void FreeObjects(const std::vector<GameObject*>& doomed);
    bool ShouldBeActive(const GameObject& go) const;
    void CompactLists();

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_; // RunStarts' batch, kept for its storage
    bool runningStarts_ = false;
    std::vector<Component*> updateList_, fixedList_, lateList_;
    bool listsDirty_ = false;
    struct Doom {
        Object* target;
        std::shared_ptr<detail::Handle> handle; // tells whether the target is still alive
        double due;
    };
    std::vector<Doom> pendingDestroy_;
    int64_t creationSeq_ = 0;
    bool quitting_ = false;
    int iterating_ = 0;
};

} // namespace engine
