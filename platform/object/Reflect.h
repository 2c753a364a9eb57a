/*
 * Turns a component class into a TypeInfo and adds it to the type registry. CORNER_REGISTER
 * defines the class's StaticType and calls it during static initialisation. That call runs
 * BuildType, which fills in the base, hooks and factory and then passes a TypeBuilder to the
 * class's own reflection body for fields and methods. Methods are stored in one form taking an
 * Object and a Variant, so a caller such as GameObject::SendMessage needs no knowledge of the
 * class. Enum names go into EnumRegistry in a similar way.
 */
#pragma once
// Registration of component classes: fields a scene may set, methods callable by name, and the
// execution order. In the class:      CORNER_COMPONENT(AppleManager, Behaviour)
// In its source file:
//   CORNER_REGISTER(AppleManager) {
//       t.Field("ApplePrefab", &AppleManager::ApplePrefab);
//       t.Method("PlaceApple", &AppleManager::PlaceApple);
//   }
// Lifecycle hooks must be public so the registration can see which ones a class overrides.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/object/Component.h"
#include "platform/object/FieldTraits.h"

namespace engine {

// Finds at compile time which hooks T overrides. While Update is inherited from Component,
// &T::Update has the type void (Component::*)(); once T or a base between them declares it, the
// pointer type names that class instead, and the bit is set. Overloading a hook name within a
// class makes the expression ambiguous, so it does not compile.
template <class T> constexpr uint32_t HookMask() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= HookStart;
    if constexpr (!std::is_same_v<decltype(&T::Awake), void (Component::*)()>) m |= HookAwake;
    if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>) m |= HookOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) m |= HookOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) m |= HookOnDestroy;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Component::*)()>) m |= HookQuit;
    using TriggerFn = void (Component::*)(Collider&);
    // The three trigger hooks share one bit, so overriding a single one of them is enough to set
    // it.
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), TriggerFn> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), TriggerFn>)
        m |= HookTriggers;
    using CollisionFn = void (Component::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionFn> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), CollisionFn> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), CollisionFn>)
        m |= HookCollisions;
    if constexpr (!std::is_same_v<decltype(&T::OnControllerColliderHit),
                                  void (Component::*)(const ControllerColliderHit&)>)
        m |= HookControllerHit;
    return m;
}

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M> TypeBuilder& Field(const char* name, M T::*member) {
        // The lambda turns an untyped pointer back into a T by way of Component. The pointer
        // passed in must therefore have been made from a Component*, as another base may lie at a
        // different address.
        info_.fields.push_back(fields::MakeField(
            name, member, [](void* p) { return static_cast<T*>(static_cast<Component*>(p)); }));
        return *this;
    }

    // Methods callable by name (messages, scheduled calls, button and animation events).
    TypeBuilder& Method(const char* name, void (T::*fn)()) {
        return Add(name, ArgKind::None, [fn](T& self, const Variant&) { (self.*fn)(); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(bool)) {
        return Add(name, ArgKind::Bool, [fn](T& self, const Variant& a) { (self.*fn)(a.AsBool()); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(int)) {
        return Add(name, ArgKind::Int, [fn](T& self, const Variant& a) { (self.*fn)(a.AsInt()); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(float)) {
        return Add(name, ArgKind::Float, [fn](T& self, const Variant& a) { (self.*fn)(a.AsFloat()); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(const std::string&)) {
        return Add(name, ArgKind::String,
                   [fn](T& self, const Variant& a) { (self.*fn)(a.AsString()); });
    }
    TypeBuilder& Method(const char* name, void (T::*fn)(std::string)) {
        return Add(name, ArgKind::String,
                   [fn](T& self, const Variant& a) { (self.*fn)(a.AsString()); });
    }
    template <class O>
        requires std::is_base_of_v<Object, O>
    TypeBuilder& Method(const char* name, void (T::*fn)(O*)) {
        return Add(name, ArgKind::Object, [fn](T& self, const Variant& a) {
            (self.*fn)(dynamic_cast<O*>(a.AsObject()));
        });
    }
    // A method whose work is a sequence: calling it by name starts the sequence.
    TypeBuilder& Method(const char* name, Sequence (T::*fn)()) {
        // The Sequence returned by fn goes to StartSequence on the same component; the caller of
        // the method gets nothing back.
        return Add(name, ArgKind::None,
                   [fn](T& self, const Variant&) { self.StartSequence((self.*fn)()); });
    }

    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    // Hides T behind the common Object signature. Both casts are unchecked, so the stored callable
    // may only be run on an object that really is a T.
    TypeBuilder& Add(const char* name, ArgKind kind, std::function<void(T&, const Variant&)> call) {
        info_.methods.push_back({name, kind, [call](Object& self, const Variant& a) {
                                     call(static_cast<T&>(static_cast<Component&>(self)), a);
                                 }});
        return *this;
    }
    TypeInfo& info_;
};

// Each T has its own static TypeInfo, so its address stays valid for the registry and for derived
// types that point to it. A second run would append the fields and methods again; the static
// reference in CORNER_REGISTER's StaticType keeps it to one.
template <class T> TypeInfo& BuildType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    static TypeInfo info;
    info.name = name;
    info.cppType = &typeid(T);
    // Asking the base for its StaticType builds the base first if needed, so the order in which
    // source files are initialised does not matter.
    if constexpr (!std::is_same_v<T, Component>) info.base = &T::Super::StaticType();
    info.hooks = HookMask<T>();
    info.abstract = std::is_abstract_v<T>;
    // Types that are abstract or lack an accessible default constructor get no factory, and
    // GameObject::AddComponent refuses them when given their TypeInfo.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> builder(info);
    reflect(builder);
    // Added last, so the registry receives an entry that is already filled in.
    TypeRegistry::Get().Add(&info);
    return info;
}

// Enum member names for scene files: CORNER_ENUM(ForceMode, {"Force", ForceMode::Force}, ...)
template <class E> bool RegisterEnum(const char* typeName,
                                     std::initializer_list<std::pair<const char*, E>> members) {
    EnumRegistry::Table table;
    table.typeName = typeName;
    // Values are stored as int64_t so that one table type serves different enums.
    for (auto& [n, v] : members) table.members.emplace_back(n, static_cast<int64_t>(v));
    EnumRegistry::Add(typeid(E), std::move(table));
    return true;
}

} // namespace engine

// The reflection function is declared first because StaticType needs its address, and its header
// comes last so that the braces after the macro become its body. The static bool makes the type
// register at startup even if no other code asks for it.
#define CORNER_REGISTER(Class)                                                                     \
    static void CornerReflect_##Class(::engine::TypeBuilder<Class>& t);                           \
    const ::engine::TypeInfo& Class::StaticType() {                                                \
        static const ::engine::TypeInfo& info =                                                    \
            ::engine::BuildType<Class>(#Class, &CornerReflect_##Class);                            \
        return info;                                                                               \
    }                                                                                              \
    [[maybe_unused]] static const bool cornerRegistered_##Class = (Class::StaticType(), true);    \
    static void CornerReflect_##Class([[maybe_unused]] ::engine::TypeBuilder<Class>& t)

// Two steps are needed because operands of ## are not expanded: pasting directly would give the
// text __LINE__ instead of its number.
#define CORNER_ENUM_CONCAT2(a, b) a##b
#define CORNER_ENUM_CONCAT(a, b) CORNER_ENUM_CONCAT2(a, b)
#define CORNER_ENUM(Enum, ...)                                                                     \
    [[maybe_unused]] static const bool CORNER_ENUM_CONCAT(cornerEnum_, __LINE__) =                 \
        ::engine::RegisterEnum<Enum>(#Enum, {__VA_ARGS__})
