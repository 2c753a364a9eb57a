/*
 * Holds the non-template half of a scene object's behaviour. Creation, activation, attaching,
 * cloning and destruction are forwarded to World, while component lookup, messages by name and tag
 * searches are worked out here. A message goes from a method name, through the reflected type of
 * each component, to a stored callable. Tag changes pass through TagIndex, which lets CountWithTag
 * count without walking the scenes. SendMessage and BroadcastMessage copy their targets into Refs
 * before calling out, since a receiver may destroy some of them.
 */
#include "platform/object/GameObject.h"

#include "platform/core/Log.h"
#include "platform/object/Component.h"
#include "platform/object/TagIndex.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"

namespace engine {

// The table is filled by hand on the first call and reused after that. The methods listed here are
// the ones that can be called on the object itself by name.
const TypeInfo& GameObject::StaticType() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name = "GameObject";
        t.cppType = &typeid(GameObject);
        // Wraps a callable on GameObject as one on Object, the form MethodInfo stores. The cast is
        // unchecked, so the result may only be run on a GameObject.
        auto method = [&t](const char* name, ArgKind kind, std::function<void(GameObject&, const Variant&)> fn) {
            t.methods.push_back({name, kind, [fn](Object& self, const Variant& a) {
                                     fn(static_cast<GameObject&>(self), a);
                                 }});
        };
        method("SetActive", ArgKind::Bool, [](GameObject& g, const Variant& a) { g.SetActive(a.AsBool()); });
        method("SendMessage", ArgKind::String,
               [](GameObject& g, const Variant& a) { g.SendMessage(a.AsString()); });
        method("BroadcastMessage", ArgKind::String,
               [](GameObject& g, const Variant& a) { g.BroadcastMessage(a.AsString()); });
        return t;
    }();
    return info;
}

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Done while tag_ still holds the tag this object was indexed under.
    TagIndex::Get().Remove(*this, tag_);
    // Components go first (last added first), the Transform last.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return World::Get().CreateObject(std::move(name), scene);
}

void GameObject::SetActive(bool active) { World::Get().SetActive(*this, active); }

void GameObject::SetTag(std::string tag) {
    // Retag needs the old and the new tag, so it comes before tag_ is overwritten; the move comes
    // last because it may empty `tag`.
    TagIndex::Get().Retag(*this, tag_, tag);
    tag_ = std::move(tag);
}

Component* GameObject::AttachNew(std::unique_ptr<Component> component, const TypeInfo& type) {
    // This only warns; the component is still handed to World.
    if (pendingDestroy_) {
        Log::Warning("AddComponent on '" + name_ + "', which is being destroyed.");
    }
    return World::Get().Attach(*this, std::move(component), type);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // BuildType leaves create empty for types it cannot default-construct, such as abstract ones.
    if (!type.create) {
        Log::Error("Cannot add a component of type '" + type.name + "' to '" + name_ + "'.");
        return nullptr;
    }
    return AttachNew(type.create(), type);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    if (!t) {
        Log::Error("Unknown component type '" + std::string(typeName) + "'.");
        return nullptr;
    }
    return AddComponent(*t);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // When several components pass IsA, the first in list order is returned.
    for (auto& c : components_)
        if (c->GetType().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

void GameObject::SendMessage(const std::string& method, const Variant& arg) const {
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (auto& c : components_) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        // The Ref reads null once a component is freed; the flag covers one that is marked
        // destroyed but still in memory.
        if (!c || c->engineState().destroyed) continue;
        if (const MethodInfo* m = c->GetType().FindMethod(method)) m->call(*c, arg);
    }
}

// Starts with this object and climbs to the root. The parent is read after the messages have run,
// so a receiver that changes the parent also changes where the walk goes next.
void GameObject::SendMessageUpwards(const std::string& method, const Variant& arg) const {
    for (const GameObject* go = this; go;) {
        go->SendMessage(method, arg);
        Transform* p = go->transform_->parent();
        go = p ? &p->gameObject() : nullptr;
    }
}

void GameObject::BroadcastMessage(const std::string& method, const Variant& arg) const {
    std::vector<Ref<GameObject>> tree;
    // Inactive objects are included. The tree is gathered before the first message, so moves made
    // by receivers do not disturb the walk.
    World::VisitTree(const_cast<GameObject&>(*this), true, [&](GameObject& g) { tree.emplace_back(&g); });
    for (auto& g : tree)
        if (g) g->SendMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return World::Get().FindPath(nameOrPath, false);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    // The callback cannot stop the visit, so `!found` keeps the first match while the rest of the
    // scenes are still walked.
    World::Get().VisitScenes(false, [&](GameObject& g) {
        if (!found && g.CompareTag(tag)) found = &g;
    });
    return found;
}

int GameObject::CountWithTag(std::string_view tag) {
    int n = 0;
    // The tag list can hold objects that a scene walk would skip; IsVisited with the same `false`
    // flag filters them out.
    for (const GameObject* go : TagIndex::Get().Tagged(tag))
        if (World::Get().IsVisited(*go, false)) ++n;
    return n;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Get().VisitScenes(false, [&](GameObject& g) {
        if (g.CompareTag(tag)) out.push_back(&g);
    });
    return out;
}

namespace detail {
const std::vector<Transform*>& ChildrenOf(const GameObject& go) { return go.transform().children(); }
GameObject& OwnerOf(const Transform& t) { return t.gameObject(); }
// Null for a root, which ends the climb in GetComponentInParent.
GameObject* ParentOf(const GameObject& go) {
    Transform* p = go.transform().parent();
    return p ? &p->gameObject() : nullptr;
}
} // namespace detail

// The null arguments mean that no parent, position or rotation is given.
GameObject* Instantiate(GameObject& original) {
    return World::Get().Clone(original, nullptr, nullptr, nullptr);
}

GameObject* Instantiate(GameObject& original, Transform* parent) {
    return World::Get().Clone(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Get().Clone(original, parent, &position, &rotation);
}

void Destroy(Object* target, float delay) { World::Get().Destroy(target, delay); }
void DestroyImmediate(Object* target) { World::Get().DestroyImmediate(target); }

// Climbs to the root first, because the move is made for a whole tree. For a chain A, B, C,
// passing C logs the warning and moves A.
void DontDestroyOnLoad(GameObject& root) {
    GameObject* top = &root;
    while (Transform* p = top->transform().parent()) top = &p->gameObject();
    if (top != &root) Log::Warning("DontDestroyOnLoad only works for root GameObjects; '" +
                                   root.name() + "' keeps its whole tree.");
    World::Get().MoveToScene(*top, World::Get().persistentScene());
}

} // namespace engine
