/*
 * Declares the scene object and defines the templates around it: typed lookup on an object, its
 * children and its parents, typed attaching, cloning by component and searches across scenes.
 * Lookups test components with ComponentCast and reach other objects through the detail functions
 * or World's visitors. World.h is included only after the class, because the template bodies need
 * it while the class itself does not. The lookup templates of Component are defined here too and
 * forward to the object that holds the component.
 */
#pragma once
// GameObject: a named scene object with a tag, a layer, an active switch, a Transform and an
// ordered list of components. Objects are created and destroyed through World so the lifecycle
// hooks run in the documented order.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/Component.h"
#include "platform/object/TypeInfo.h"

namespace engine {

class Component;
class Transform;
class Scene;
struct Vector3;
struct Quaternion;

// Owns its components through unique_ptr. The Transform is one of them, so transform_ is only a
// shortcut into that list, and scene_ is a plain pointer that is not deleted here. The constructor
// is private, so new objects come from World, which is a friend.
class GameObject final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    // Creates an active object at the root of the active scene (or of `scene`).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    // Exact, case-sensitive comparison.
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // A layer outside the range becomes 0 rather than the nearest limit: 31 is kept, while 32 and
    // -1 both give 0. This keeps the value usable as a bit position in a 32-bit LayerMask.
    void SetLayer(int layer) { layer_ = (layer >= 0 && layer < 32) ? layer : 0; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Scene flags used by navigation and batching.
    bool isStatic = false;
    bool navWalkable = false;

    // Not checked: transform_ starts out null, so this may be called only once it has been set.
    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    // An object without a scene is a template. GetComponentInChildren searches a template even
    // though it is not active.
    bool isTemplate() const { return scene_ == nullptr; }
    bool pendingDestroy() const { return pendingDestroy_; }

    // Components, in order; the Transform is always first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;

    template <class T> T* AddComponent();
    Component* AddComponent(const TypeInfo& type);
    Component* AddComponent(std::string_view typeName);

    void SendMessage(const std::string& method, const Variant& arg = {}) const;
    void SendMessageUpwards(const std::string& method, const Variant& arg = {}) const;
    void BroadcastMessage(const std::string& method, const Variant& arg = {}) const;

    // Finds (active objects only, like mainstream engines; see World for inactive lookups).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // How many FindGameObjectsWithTag would return, answered from the kept tag lists (no walk
    // over the scenes, no allocation).
    static int CountWithTag(std::string_view tag);

    // World only.
    struct Internals;
    friend class World;
    friend class Transform;
    friend struct Internals;

private:
    GameObject(std::string name, Scene* scene);
    // The common end of the AddComponent overloads; takes ownership of the component and passes it
    // on to World.
    Component* AttachNew(std::unique_ptr<Component> component, const TypeInfo& type);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    // A new object has its own switch on, yet does not count as active in the hierarchy until
    // activeInHierarchy_ is set.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    // The destructor empties this from the back, so the Transform at index 0 outlives the other
    // components.
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// Hierarchy access for the templates below, which cannot see Transform's definition.
const std::vector<Transform*>& ChildrenOf(const GameObject& go);
GameObject& OwnerOf(const Transform& t);
GameObject* ParentOf(const GameObject& go);
} // namespace detail

// Creation and destruction helpers with the mainstream names.
GameObject* Instantiate(GameObject& original);
GameObject* Instantiate(GameObject& original, Transform* parent);
GameObject* Instantiate(GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T> T* Instantiate(T& originalComponent);
void Destroy(Object* target, float delay = 0.0f);
void DestroyImmediate(Object* target);
void DontDestroyOnLoad(GameObject& root);

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

} // namespace engine

#include "platform/object/ComponentCast.h"
#include "platform/object/World.h"

namespace engine {

// Returns the first match in list order, whether or not that component is enabled.
template <class T> T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

// Searches depth first: if A has children B and C, and B has a child D, the order is A, B, D, C.
// Without includeInactive, an inactive object ends its branch, so nothing below it is searched.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : detail::ChildrenOf(*this))
        if (auto* t = detail::OwnerOf(*child).template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // The const_cast is needed because VisitTree takes a non-const object; the callback itself
    // only reads the component lists.
    World::VisitTree(const_cast<GameObject&>(*this), includeInactive, [&](GameObject& go) {
        for (auto& c : go.components_)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    });
    return out;
}

// Begins with this object, not its parent, and does not look at active state on the way up.
template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = detail::ParentOf(*go))
        if (auto* t = go->GetComponent<T>()) return t;
    return nullptr;
}

// T needs a default constructor and a StaticType. The cast back is unchecked and relies on Attach
// returning the component it was given.
template <class T> T* GameObject::AddComponent() {
    return static_cast<T*>(AttachNew(std::unique_ptr<Component>(new T()), T::StaticType()));
}

// Clones the whole owning object, not just the component, and returns the counterpart on the
// clone. This depends on the clone keeping the component order: a component at index 2 is answered
// with index 2 of the copy.
template <class T> T* Instantiate(T& originalComponent) {
    GameObject* clone = Instantiate(originalComponent.gameObject());
    // The copy of the component sits at the same index on the cloned object.
    auto& src = originalComponent.gameObject().components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == static_cast<Component*>(&originalComponent))
            return static_cast<T*>(clone->components()[i].get());
    return nullptr;
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Get().VisitScenes(includeInactive, [&](GameObject& go) {
        // The visit cannot be ended early, so once there is a match the remaining objects are
        // passed over here.
        if (found) return;
        found = go.GetComponent<T>();
        // Clearing a disabled match lets the search go on with the next object.
        if (found && !includeInactive && !found->enabled()) found = nullptr;
    });
    return found;
}

// Can return several components from one object. Without includeInactive, the object must be
// visited as active and the component itself must be enabled.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Get().VisitScenes(includeInactive, [&](GameObject& go) {
        for (auto& c : go.components())
            if (auto* t = ComponentCast<T>(c.get()))
                if (includeInactive || t->enabled()) out.push_back(t);
    });
    return out;
}

// These forwards need the full GameObject definition, which is why they are not in Component's own
// header. gameObject_ is not checked, so it must be set before they are called.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine

#include "platform/object/Transform.h"
