#pragma once
// Component: the unit of game logic. Every hook is optional; the engine calls only the hooks a class
// overrides (found at registration). Behaviour adds the enabled switch.
#include <string>
#include <vector>

#include "platform/object/Sequence.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/object/TypeInfo.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

// Declares the reflection accessors of a component class; pair it with CORNER_REGISTER in the
// class's source file.
#define CORNER_COMPONENT(Class, Base)                                                              \
public:                                                                                            \
    using Super = Base;                                                                            \
    static const ::engine::TypeInfo& StaticType();                                                 \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                    \
                                                                                                   \
private:

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Behaviour's switch lives here so the engine can test it without a cast; Transform and other
    // plain components are always enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}

    // Timed sequences owned by this component. They stop when it is destroyed or its object is
    // deactivated, not when it is merely disabled.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();

    // Scheduled calls by method name (the name must be registered as callable).
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Messages by name to this object's components.
    void SendMessage(const std::string& method, const Variant& arg = {}) const;

    // Engine bookkeeping (World only).
    struct EngineState {
        bool awoken = false;
        bool enableCalled = false; // OnEnable ran and OnDisable not yet
        bool started = false;
        bool pendingStart = false;
        bool destroyed = false;
        bool inUpdateLists = false;
        int sequenceCount = 0;
        int invokeCount = 0;
        int64_t orderKey = 0; // execution order, then creation order
    };
    EngineState& engineState() { return state_; }
    const EngineState& engineState() const { return state_; }
    void AttachTo(GameObject& owner) { gameObject_ = &owner; }

protected:
    Component() = default;
    bool enabled_ = true;
    friend class World;

private:
    GameObject* gameObject_ = nullptr;
    EngineState state_;
};

class Behaviour : public Component {
    CORNER_COMPONENT(Behaviour, Component)
public:
    // `enabled` as a field: Behaviour's switch.
};

} // namespace engine

#include "platform/object/GameObject.h"
