/*
 * Owns the scenes and game objects and drives the life of their components. Activation wakes and
 * enables components and queues them in pendingStart_; RunStarts then starts them and puts them on
 * the lists that the update passes walk. Destroy only queues a request: ProcessDestroys runs the
 * hooks first and frees memory last. Hooks may create, move, deactivate or destroy objects, so
 * state flags are set before a hook is called and tested again after it.
 */
#include "platform/object/World.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/SmallSort.h"
#include "platform/core/Log.h"
#include "platform/object/Scheduler.h"
#include "platform/object/Time.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine {

World& World::Get() {
    static World w;
    return w;
}

World::World() {
    // Created first, so it sits at index 0 and survives Reset, which unloads scenes from the back
    // until one is left.
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1, ""));
    persistent_ = scenes_.back().get();
    persistent_->loaded_ = true;
}

Scene* World::CreateScene(std::string name, int buildIndex, std::string path) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, std::move(path)));
    return scenes_.back().get();
}

// Looks only at the parent's cached state, not at the whole chain above, so a parent must be
// updated before its children. A root follows its scene's loaded flag, which keeps objects of a
// scene still being built asleep until ActivateScene. Without a scene, as for templates, the
// answer is false.
bool World::ShouldBeActive(const GameObject& go) const {
    if (!go.activeSelf_ || !go.scene_) return false;
    if (Transform* p = go.transform_ ? go.transform_->parent() : nullptr)
        return p->gameObject().activeInHierarchy_;
    return go.scene_->loaded_;
}

GameObject* World::CreateObject(std::string name, Scene* scene) {
    if (!scene) scene = active_;
    if (!scene) { // code that runs before any scene load still gets a scene to live in
        active_ = CreateScene("Untitled", -1, "");
        active_->loaded_ = true;
        scene = active_;
    }
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    tr->AttachTo(*go);
    tr->engineState().orderKey = creationSeq_++;
    // The Transform takes slot 0 of the components; Clone counts on that when it copies the others
    // from index 1.
    go->components_.push_back(std::move(t));
    go->transform_ = tr;
    scene->roots_.push_back(go);
    if (ShouldBeActive(*go)) ActivateTree(*go, nullptr);
    return go;
}

// Builds an object with no scene, so ShouldBeActive refuses it and none of its hooks run until it
// is given one. objects_ owns it like any other object.
GameObject* World::CreateTemplateObject(std::string name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr));
    GameObject* go = owned.get();
    objects_.push_back(std::move(owned));
    auto t = std::make_unique<Transform>();
    Transform* tr = t.get();
    tr->AttachTo(*go);
    go->components_.push_back(std::move(t));
    go->transform_ = tr;
    return go;
}

Component* World::Attach(GameObject& go, std::unique_ptr<Component> component,
                         const TypeInfo& type) {
    Component* c = component.get();
    c->AttachTo(go);
    // Execution order sits above 40 bits of creation sequence, so it decides first and age breaks
    // ties. Order -1 with sequence 5 gives -1099511627771, which sorts before every key of order 0
    // and shifts back to -1. This holds while the sequence stays below 2^40.
    c->state_.orderKey = (static_cast<int64_t>(type.executionOrder) << 40) + creationSeq_++;
    go.components_.push_back(std::move(component));
    if (go.activeInHierarchy_) {
        Awaken(*c);
        // Tested again because Awake may have disabled the component or deactivated its object.
        if (c->enabled_ && go.activeInHierarchy_) EnableCall(*c);
        // Queued even when disabled: RunStarts holds it back until it can start.
        QueueStart(*c);
    }
    return c;
}

// The flag goes up before the call, so an Awake that causes another activation is not run twice.
// It is set for classes without the hook too, since OnDestroy and OnApplicationQuit are only sent
// to awoken components.
void World::Awaken(Component& c) {
    if (c.state_.awoken) return;
    c.state_.awoken = true;
    if (c.GetType().hooks & HookAwake) c.Awake();
}

// enableCalled keeps OnEnable and OnDisable in pairs: neither runs twice in a row, and a component
// that was not enabled gets no OnDisable. Being set before the hook, it lets an OnEnable that
// disables its own component still receive the matching OnDisable.
void World::EnableCall(Component& c) {
    if (c.state_.enableCalled || c.state_.destroyed) return;
    c.state_.enableCalled = true;
    if (c.GetType().hooks & HookOnEnable) c.OnEnable();
}

void World::DisableCall(Component& c) {
    if (!c.state_.enableCalled) return;
    c.state_.enableCalled = false;
    if (c.GetType().hooks & HookOnDisable) c.OnDisable();
}

void World::QueueStart(Component& c) {
    auto& s = c.state_;
    if (s.started || s.pendingStart || s.destroyed) return;
    // The update hooks count as well as Start, because RunStarts is what puts a component on the
    // call lists. A class with none of these is marked started at once and stays off the queue.
    const uint32_t wanted = HookStart | HookUpdate | HookFixedUpdate | HookLateUpdate;
    if (!(c.GetType().hooks & wanted)) {
        s.started = true;
        return;
    }
    s.pendingStart = true;
    pendingStart_.push_back(&c);
}

// Works in two ways. With `collect` it only raises the flags and gathers components, leaving the
// hooks to ActivateScene, which orders them across the whole scene. Without it the hooks run here,
// object by object, parents before children.
void World::ActivateTree(GameObject& go, std::vector<Component*>* collect) {
    go.activeInHierarchy_ = true;
    if (collect) {
        for (auto& c : go.components_) collect->push_back(c.get());
    } else {
        // Index loop: Awake may add components to this object.
        for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_; ++i) {
            Component& c = *go.components_[i];
            Awaken(c);
            // Awake switched the object off, so this component gets no OnEnable and the ones after
            // it no Awake yet. The next activation picks them up, and Awaken skips those already
            // done.
            if (!go.activeInHierarchy_) break;
            if (c.enabled_) EnableCall(c);
            QueueStart(c);
        }
        if (!go.activeInHierarchy_) return;
    }
    // A copy, since hooks may change the child list. The parent's flag is tested again for each
    // child below, because one child's Awake can deactivate the parent.
    auto children = go.transform_->children();
    for (Transform* child : children) {
        GameObject& cg = child->gameObject();
        if (cg.activeSelf_ && !cg.activeInHierarchy_ && !cg.pendingDestroy_ &&
            go.activeInHierarchy_)
            ActivateTree(cg, collect);
    }
}

// Leaves activeSelf_ of the children alone, so a later activation brings back the same pattern: a
// child that was switched off by itself stays off. Children already inactive are skipped, as
// nothing below them is active. The StopAll call belongs to deactivating an object; disabling a
// single component through SetEnabled does not make it.
void World::DeactivateTree(GameObject& go) {
    go.activeInHierarchy_ = false;
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        DisableCall(c);
        Scheduler::Get().StopAll(c);
    }
    auto children = go.transform_->children();
    for (Transform* child : children)
        if (child->gameObject().activeInHierarchy_) DeactivateTree(child->gameObject());
}

// Raises the flags of all trees before any hook runs, so the first Awake already sees the other
// objects of the scene as active.
void World::ActivateScene(Scene& scene) {
    scene.loaded_ = true;
    std::vector<Component*> all;
    auto roots = scene.roots_;
    for (GameObject* root : roots)
        if (root->activeSelf_ && !root->activeInHierarchy_) ActivateTree(*root, &all);
    // Compares execution order alone and leaves the creation part out. The stable sort then keeps
    // hierarchy order among equals, so a parent wakes before its child even if it was created
    // later.
    std::stable_sort(all.begin(), all.end(), [](Component* a, Component* b) {
        return (a->state_.orderKey >> 40) < (b->state_.orderKey >> 40);
    });
    // Awake and OnEnable per component in execution order; a component whose object an earlier
    // Awake deactivated gets neither.
    for (Component* c : all) {
        if (c->state_.destroyed || !c->gameObject().activeInHierarchy_) continue;
        Awaken(*c);
        if (c->enabled_ && c->gameObject().activeInHierarchy_) EnableCall(*c);
        QueueStart(*c);
    }
}

// The object's own flag is stored even when a parent is inactive; hooks run only if the effective
// state changes. Switching on a child of an inactive parent therefore does nothing until the
// parent is activated.
void World::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    bool should = ShouldBeActive(go);
    if (should == go.activeInHierarchy_) return;
    if (should) ActivateTree(go, nullptr);
    else DeactivateTree(go);
}

// On an inactive object only the flag changes, and ActivateTree reads it when the object wakes.
void World::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.gameObject().activeInHierarchy_) return;
    if (enabled) {
        EnableCall(c);
        QueueStart(c);
    } else {
        DisableCall(c);
    }
}

void World::OnParentChanged(GameObject& go) {
    bool should = ShouldBeActive(go);
    if (should == go.activeInHierarchy_) return;
    if (should) ActivateTree(go, nullptr);
    else DeactivateTree(go);
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    // Only objects without a parent are listed in a scene's roots_, so the object has to leave its
    // parent before it can move.
    if (root.transform_->parent()) root.transform_->SetParent(nullptr, true);
    if (root.scene_ == &scene) return;
    if (root.scene_) std::erase(root.scene_->roots_, &root);
    VisitTree(root, true, [&](GameObject& g) { g.scene_ = &scene; });
    scene.roots_.push_back(&root);
    // The target scene may differ from the old one in being loaded, so the active state is worked
    // out anew.
    OnParentChanged(root);
}

void World::AddToLists(Component& c) {
    const uint32_t h = c.GetType().hooks;
    if (h & HookUpdate) updateList_.push_back(&c);
    if (h & HookFixedUpdate) fixedList_.push_back(&c);
    if (h & HookLateUpdate) lateList_.push_back(&c);
    // New entries go at the end, out of order; the dirty flag makes CompactLists sort them before
    // the next pass.
    c.state_.inUpdateLists = true;
    listsDirty_ = true;
}

void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    auto fix = [](std::vector<Component*>& list) {
        std::erase_if(list, [](Component* c) { return c == nullptr || c->state_.destroyed; });
        // Keys are unique (execution order, then creation), so an unstable sort gives the same
        // order as a stable one, in place: std::stable_sort takes a buffer from the heap.
        std::sort(list.begin(), list.end(), [](Component* a, Component* b) {
            return a->state_.orderKey < b->state_.orderKey;
        });
    };
    fix(updateList_);
    fix(fixedList_);
    fix(lateList_);
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    // The batch's storage is kept, and swapped with the list's: components waiting to be enabled
    // go back on the list every frame without an allocation.
    // A Start that loads a scene runs the starts again: that inner run takes a batch of its own.
    std::vector<Component*> inner;
    std::vector<Component*>& batch = runningStarts_ ? inner : startBatch_;
    const bool outer = !runningStarts_;
    runningStarts_ = true;
    struct Done {
        bool& flag;
        bool outer;
        // Only the outermost run lowers the flag, also when a Start throws. If an inner run
        // lowered it, the next nested run would take startBatch_ while the outer loop is still
        // walking it.
        ~Done() {
            if (outer) flag = false;
        }
    } done{runningStarts_, outer};
    batch.clear();
    // Leaves pendingStart_ empty, so components queued by a Start during this batch wait for the
    // next run instead of growing the list being walked.
    batch.swap(pendingStart_);
    auto earlier = [](Component* a, Component* b) {
        return a->state_.orderKey < b->state_.orderKey;
    };
    if (batch.size() <= 32)
        SmallStableSort(batch.begin(), batch.end(), earlier);
    else
        std::stable_sort(batch.begin(), batch.end(), earlier);
    for (Component* c : batch) {
        auto& s = c->state_;
        if (s.destroyed || s.started) {
            s.pendingStart = false;
            continue;
        }
        // pendingStart stays true while the component waits, which keeps QueueStart from adding it
        // a second time.
        if (!c->enabled_ || !c->gameObject().activeInHierarchy_) {
            pendingStart_.push_back(c); // starts once it is active and enabled again
            continue;
        }
        s.pendingStart = false;
        s.started = true;
        if (c->GetType().hooks & HookStart) c->Start();
        if (!s.destroyed) AddToLists(*c);
    }
}

namespace {
// Disabled and inactive components stay on the call lists, so switching them on and off needs no
// list work; this test at call time is what silences them.
inline bool live(const Component* c) {
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}
} // namespace

void World::RunUpdate() {
    CompactLists();
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (live(c)) c->Update();
    }
}

void World::RunFixedUpdate() {
    CompactLists();
    const size_t n = fixedList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedList_[i];
        if (live(c)) c->FixedUpdate();
    }
}

void World::RunLateUpdate() {
    CompactLists();
    const size_t n = lateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateList_[i];
        if (live(c)) c->LateUpdate();
    }
}

// Gathers the components before calling any, so a handler that changes the hierarchy does not
// disturb the walk. quitting_ stops a handler from starting a second quit inside the first; it is
// lowered at the end, so a later call runs the handlers again.
void World::RunQuit() {
    if (quitting_) return;
    quitting_ = true;
    std::vector<Component*> all;
    VisitScenes(true, [&](GameObject& go) {
        for (auto& c : go.components_)
            if (c->state_.awoken && (c->GetType().hooks & HookQuit)) all.push_back(c.get());
    });
    for (Component* c : all) c->OnApplicationQuit();
    quitting_ = false;
}

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    // A delay of 2.5 at time 10 is due at 12.5. Zero or less becomes minus infinity, which is due
    // in a pass with any time, even the ones that run at minus infinity.
    double due = delay > 0 ? Time::timeAsDouble() + delay : -std::numeric_limits<double>::infinity();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->pendingDestroy_) return;
        // Set only for destruction without delay. An object with a delayed request stays usable,
        // and a later, sooner request is still accepted.
        if (delay <= 0) go->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Can't destroy Transform component of '" + c->name() +
                       "'. Destroy the GameObject instead.");
            return;
        }
    }
    // The handle goes along because the target may be freed by another request before this one is
    // due; ProcessDestroys asks the handle before it touches the pointer.
    pendingDestroy_.push_back({target, target->handle(), due});
}

// Finds delayed requests too, but only for the target itself: a child of a doomed object is not
// reported.
bool World::IsPendingDestroy(const Object* target) const {
    for (auto& d : pendingDestroy_)
        if (d.target == target) return true;
    return false;
}

void World::DetachFromParentAndScene(GameObject& go) {
    Transform* t = go.transform_;
    if (Transform* p = t->parent_) {
        std::erase(p->children_, t);
        t->parent_ = nullptr;
    } else if (go.scene_) {
        std::erase(go.scene_->roots_, &go);
    }
}

void World::FreeObjects(const std::vector<GameObject*>& doomed) {
    // Every doomed component leaves the call lists before any memory goes.
    std::unordered_set<Component*> gone;
    for (GameObject* go : doomed)
        for (auto& c : go->components_) gone.insert(c.get());
    auto strip = [&](std::vector<Component*>& list) {
        std::erase_if(list, [&](Component* c) { return gone.count(c) != 0; });
    };
    strip(updateList_);
    strip(fixedList_);
    strip(lateList_);
    strip(pendingStart_);
    for (Component* c : gone) {
        Scheduler::Get().StopAll(*c);
        Scheduler::Get().CancelInvoke(*c, nullptr);
    }
    std::unordered_set<GameObject*> doomedSet(doomed.begin(), doomed.end());
    for (GameObject* go : doomed) {
        Transform* p = go->transform_->parent_;
        // Only the top of each doomed tree is unlinked from what survives. For a doomed parent and
        // child, the parent leaves its scene or its own parent, and the child goes along with it.
        if (!p || !doomedSet.count(&p->gameObject())) DetachFromParentAndScene(*go);
    }
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
        return doomedSet.count(o.get()) != 0;
    });
}

namespace {
// Children come before their parent, so OnDestroy reaches the leaves of a tree first.
void collectPostOrder(GameObject& go, std::vector<GameObject*>& out) {
    for (Transform* child : go.transform().children()) collectPostOrder(child->gameObject(), out);
    out.push_back(&go);
}
} // namespace

// Runs in rounds until nothing more is due, and frees memory only after the last one. Objects
// doomed in the same pass can therefore still reach each other from OnDestroy.
void World::ProcessDestroys(double now) {
    if (pendingDestroy_.empty()) return;
    std::vector<GameObject*> doomedObjects;
    std::unordered_set<GameObject*> doomedSet;
    std::vector<Component*> doomedComponents;

    // OnDestroy may ask for more destruction; those join this pass.
    while (true) {
        std::vector<Doom> due;
        std::vector<Doom> later;
        for (auto& d : pendingDestroy_) (d.due <= now ? due : later).push_back(d);
        // Requests not yet due go back before any hook runs, so what an OnDestroy adds lands in
        // the live queue and is seen in the next round.
        pendingDestroy_.swap(later);
        if (due.empty()) break;

        std::vector<GameObject*> batch;
        for (auto& d : due) {
            // Must come before the casts below, which read the target's memory.
            if (!d.handle->target) continue; // already gone
            if (auto* go = dynamic_cast<GameObject*>(d.target)) {
                if (doomedSet.count(go)) continue;
                std::vector<GameObject*> tree;
                collectPostOrder(*go, tree);
                // An object can be reached twice, for example when a child and its parent are both
                // destroyed; the set lets it into the batch once.
                for (GameObject* g : tree)
                    if (doomedSet.insert(g).second) batch.push_back(g);
            } else if (auto* c = dynamic_cast<Component*>(d.target)) {
                if (c->state_.destroyed || doomedSet.count(&c->gameObject())) continue;
                DisableCall(*c);
                Scheduler::Get().StopAll(*c);
                Scheduler::Get().CancelInvoke(*c, nullptr);
                // Set before the hook, so a repeated request for this component made inside
                // OnDestroy is dropped in the next round.
                c->state_.destroyed = true;
                if (c->state_.awoken && (c->GetType().hooks & HookOnDestroy)) c->OnDestroy();
                doomedComponents.push_back(c);
            }
        }
        // The whole batch is disabled before its first OnDestroy, so no object of the batch sees a
        // sibling half gone. The pendingDestroy_ mark on every object of the tree, not just the
        // requested one, keeps ActivateTree from waking them as children and makes further Destroy
        // calls on them return early.
        for (GameObject* go : batch) {
            go->pendingDestroy_ = true;
            if (go->activeInHierarchy_) {
                go->activeInHierarchy_ = false;
                for (auto& c : go->components_) {
                    DisableCall(*c);
                    Scheduler::Get().StopAll(*c);
                }
            }
        }
        for (GameObject* go : batch)
            for (size_t i = 0; i < go->components_.size(); ++i) {
                // Walked by index and size because OnDestroy may add components; those are then
                // destroyed in the same loop.
                Component& c = *go->components_[i];
                if (c.state_.destroyed) continue;
                c.state_.destroyed = true;
                if (c.state_.awoken && (c.GetType().hooks & HookOnDestroy)) c.OnDestroy();
            }
        doomedObjects.insert(doomedObjects.end(), batch.begin(), batch.end());
    }

    // Lone components: out of the lists and off their objects.
    for (Component* c : doomedComponents) {
        auto drop = [c](std::vector<Component*>& list) { std::erase(list, c); };
        drop(updateList_);
        drop(fixedList_);
        drop(lateList_);
        drop(pendingStart_);
        // Needs the owner alive, so this loop runs before FreeObjects: a component and later its
        // object can both be doomed in one pass.
        GameObject& go = c->gameObject();
        std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    if (!doomedObjects.empty()) FreeObjects(doomedObjects);
}

void World::DestroyImmediate(Object* target) {
    if (!target) return;
    // Runs only this target's destruction (and what its OnDestroy asks for) now.
    std::vector<Doom> saved;
    saved.swap(pendingDestroy_);
    // Drops earlier requests for the same target, including delayed ones, as it is destroyed now.
    std::erase_if(saved, [target](const Doom& d) { return d.target == target; });
    // Queued directly, because Destroy would ignore an object already marked pendingDestroy_.
    pendingDestroy_.push_back({target, target->handle(), -std::numeric_limits<double>::infinity()});
    // With minus infinity as the time, only requests without delay are due. An OnDestroy that asks
    // for destruction in two seconds leaves that request in the queue.
    ProcessDestroys(-std::numeric_limits<double>::infinity());
    pendingDestroy_.insert(pendingDestroy_.end(), saved.begin(), saved.end());
}

void World::UnloadScene(Scene& scene) {
    // Destroy events can tell an unload (or quit) from a destroy in play: the scene is no longer
    // loaded while its objects go.
    scene.loaded_ = false;
    for (GameObject* root : scene.roots_) Destroy(root, 0);
    std::vector<Doom> others;
    std::vector<Doom> mine;
    for (auto& d : pendingDestroy_) {
        bool inScene = false;
        if (d.handle->target) {
            if (auto* go = dynamic_cast<GameObject*>(d.target)) inScene = go->scene_ == &scene;
            else if (auto* c = dynamic_cast<Component*>(d.target)) inScene = c->gameObject().scene_ == &scene;
        }
        (inScene ? mine : others).push_back(d);
    }
    // Delayed requests inside the scene are brought forward, since their targets go with it.
    // Requests for other scenes are set aside, so unloading one scene does not trigger destruction
    // elsewhere.
    for (auto& d : mine) d.due = -std::numeric_limits<double>::infinity();
    pendingDestroy_ = mine;
    ProcessDestroys(-std::numeric_limits<double>::infinity());
    pendingDestroy_ = others;
    if (active_ == &scene) active_ = nullptr;
    // Frees the scene, so the reference passed in is dead from here on.
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
}

void World::Reset() {
    while (scenes_.size() > 1) UnloadScene(*scenes_.back());
    persistent_->loaded_ = false;
    for (GameObject* root : std::vector<GameObject*>(persistent_->roots_)) Destroy(root, 0);
    // Plus infinity makes every delayed request due as well, so none outlasts the reset.
    ProcessDestroys(std::numeric_limits<double>::infinity());
    persistent_->loaded_ = true;
    // Template objects live outside scenes; free them too.
    objects_.clear();
    persistent_->roots_.clear();
    pendingDestroy_.clear();
    pendingStart_.clear();
    updateList_.clear();
    fixedList_.clear();
    lateList_.clear();
    active_ = nullptr;
    Scheduler::Get().Reset();
}

void World::VisitTree(GameObject& root, bool includeInactive,
                      const std::function<void(GameObject&)>& visit) {
    // Cuts off the whole subtree, which loses nothing: no object below an inactive one is active.
    if (!includeInactive && !root.activeInHierarchy_) return;
    visit(root);
    // The visitor may change the hierarchy, so the walk goes over a copy of the children: on the
    // stack for the usual few, on the heap for long lists.
    const std::vector<Transform*>& live = root.transform_->children();
    const std::size_t n = live.size();
    if (n == 0) return;
    constexpr std::size_t kOnStack = 16;
    Transform* small[kOnStack];
    std::vector<Transform*> large;
    Transform** copy = small;
    if (n > kOnStack) {
        large.assign(live.begin(), live.end());
        copy = large.data();
    } else {
        std::copy(live.begin(), live.end(), small);
    }
    for (std::size_t i = 0; i < n; ++i) VisitTree(copy[i]->gameObject(), includeInactive, visit);
}

void World::VisitScenes(bool includeInactive, const std::function<void(GameObject&)>& visit) const {
    // The active scene first, then the others in load order, then objects kept across loads.
    std::vector<Scene*> order;
    if (active_) order.push_back(active_);
    for (auto& s : scenes_)
        if (s.get() != active_ && s.get() != persistent_ && s->loaded_) order.push_back(s.get());
    order.push_back(persistent_);
    for (Scene* s : order) {
        // A copy, since the visitor may add or remove roots.
        auto roots = s->roots_;
        for (GameObject* r : roots) VisitTree(*r, includeInactive, visit);
    }
}

// Has to accept the same scenes as VisitScenes: the active and the persistent one, and any other
// that is loaded.
bool World::IsVisited(const GameObject& go, bool includeInactive) const {
    if (!includeInactive && !go.activeInHierarchy_) return false;
    const Scene* s = go.scene_; // none for templates
    return s && (s == active_ || s == persistent_ || s->loaded_);
}

GameObject* World::FindName(std::string_view name, bool includeInactive) const {
    GameObject* found = nullptr;
    VisitScenes(includeInactive, [&](GameObject& go) {
        // The visitor cannot stop the walk, so it goes on to the end and the first match is kept.
        if (!found && go.name() == name) found = &go;
    });
    return found;
}

GameObject* World::FindPath(std::string_view path, bool includeInactive) const {
    if (path.find('/') == std::string_view::npos) return FindName(path, includeInactive);
    // "/Room/Door/Handle" splits into the root name "Room" and the rest "Door/Handle". "/Room"
    // leaves the rest empty and matches roots only, while plain "Room" went to FindName above and
    // matches at any depth.
    if (path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    std::vector<Scene*> order;
    if (active_) order.push_back(active_);
    for (auto& s : scenes_)
        if (s.get() != active_ && s->loaded_) order.push_back(s.get());
    for (Scene* s : order)
        for (GameObject* r : s->roots_) {
            if (r->name() != first) continue;
            if (!includeInactive && !r->activeInHierarchy_) continue;
            if (rest.empty()) return r;
            // When this root lacks the rest of the path, the search goes on, so a second root of
            // the same name still gets its turn.
            if (Transform* t = r->transform_->Find(rest)) {
                if (includeInactive || t->gameObject().activeInHierarchy_) return &t->gameObject();
            }
        }
    return nullptr;
}

GameObject* World::Clone(GameObject& original, Transform* parent, const Vector3* position,
                         const Quaternion* rotation, Scene* scene, bool keepName) {
    // Maps each original object, Transform and component to its copy; `pairs` holds copy and
    // source for the later field pass.
    std::unordered_map<Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> pairs;

    // Build the copy outside any scene so nothing runs until it is complete.
    std::function<GameObject*(GameObject&)> copyTree = [&](GameObject& src) -> GameObject* {
        GameObject* dst = CreateTemplateObject(src.name_);
        dst->SetTag(src.tag_);
        dst->layer_ = src.layer_;
        dst->activeSelf_ = src.activeSelf_;
        dst->isStatic = src.isStatic;
        dst->navWalkable = src.navWalkable;
        map[&src] = dst;
        map[src.transform_] = dst->transform_;
        dst->transform_->localPosition_ = src.transform_->localPosition_;
        dst->transform_->localRotation_ = src.transform_->localRotation_;
        dst->transform_->localScale_ = src.transform_->localScale_;
        for (size_t i = 1; i < src.components_.size(); ++i) {
            Component* sc = src.components_[i].get();
            const TypeInfo& type = sc->GetType();
            if (!type.create) continue;
            std::unique_ptr<Component> made = type.create();
            Component* dc = made.get();
            dc->AttachTo(*dst);
            // A fresh sequence number, so copies run after their originals within the same
            // execution order.
            dc->state_.orderKey = (static_cast<int64_t>(type.executionOrder) << 40) + creationSeq_++;
            dc->enabled_ = sc->enabled_;
            dst->components_.push_back(std::move(made));
            map[sc] = dc;
            pairs.emplace_back(dc, sc);
        }
        for (Transform* child : src.transform_->children_) {
            GameObject* dchild = copyTree(child->gameObject());
            dchild->transform_->parent_ = dst->transform_;
            dst->transform_->children_.push_back(dchild->transform_);
        }
        return dst;
    };
    GameObject* root = copyTree(original);
    if (!keepName) root->name_ = original.name_ + "(Clone)";

    struct MapCtx : RemapContext {
        const std::unordered_map<Object*, Object*>& m;
        explicit MapCtx(const std::unordered_map<Object*, Object*>& mm) : m(mm) {}
        Object* Map(Object* o) const override {
            auto it = m.find(o);
            // A reference to something outside the copied tree is kept as it is, so original and
            // copy share that target.
            return it == m.end() ? o : it->second;
        }
    } ctx(map);
    // Waits until the whole tree is copied: a field on the root may refer to a component on the
    // last child, which is in the map only by now.
    for (auto& [dst, src] : pairs)
        for (const FieldInfo* f : src->GetType().AllFields()) f->copy(dst, src, ctx);

    // Into the scene (or under the parent), then the pose, then life.
    Scene* target = parent ? parent->gameObject().scene_ : (scene ? scene : active_);
    if (!target) {
        active_ = CreateScene("Untitled", -1, "");
        active_->loaded_ = true;
        target = active_;
    }
    VisitTree(*root, true, [&](GameObject& g) { g.scene_ = target; });
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    } else {
        target->roots_.push_back(root);
    }
    // Without a pose the copy keeps the original's local pose under its new parent.
    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);
    // Comes last, so Awake and OnEnable find the copied fields, the parent, the scene and the pose
    // already in place.
    if (ShouldBeActive(*root)) ActivateTree(*root, nullptr);
    return root;
}

} // namespace engine
