#pragma once
// Reflection: one entry per component class (and for GameObject) listing the fields a scene file
// may set and the methods callable by name. The same entry serves the scene loader, Instantiate,
// saving and the QA runner. Entries are built by CORNER_REGISTER (platform/object/Reflect.h). Fields
// are read and written as typed values (FieldValue); their scene-file text is the business of the
// scene codecs (platform/scene/FieldCodec.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/object/FieldValue.h"
#include "platform/object/Variant.h"

namespace engine {

class Component;
class GameObject;

// What a reference field wants: used by the loader to find the target of a text reference.
struct TypeQuery {
    const std::type_info* type = nullptr;
    bool (*accepts)(Object*) = nullptr; // true when the object is of the wanted type
    bool isComponent = false;           // a component type: "path" means the first one on it
    bool isGameObject = false;
    bool isTransform = false;
    bool isAsset = false;
    const char* typeName = "";
};

// Resolves references while a scene or template is read, and collects errors.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    virtual Object* Resolve(std::string_view text, const TypeQuery& query, std::string& error) = 0;
    // Records of a field may be read before every object exists; the loader reads fields in a
    // second pass, so this is always possible.
};

// Maps objects of the original tree to their copies during Instantiate.
class RemapContext {
public:
    virtual ~RemapContext() = default;
    virtual Object* Map(Object* original) const = 0;
};

// Writes references as text when saving.
class FieldWriteContext {
public:
    virtual ~FieldWriteContext() = default;
    virtual std::string Describe(Object* target) = 0;
};

struct FieldInfo;

// How a field's value is laid out, so that code that knows no C++ type (the scene codecs, the
// animation tracks, the QA runner) can read and write it. One shape per C++ type, built once.
enum class FieldKind : uint8_t {
    Bool, Int, Float, String, Vector2, Vector3, Vector4, Quaternion, Color, Rect, LayerMask, Enum,
    Reference, Event, List, Record
};

struct FieldShape {
    FieldKind kind = FieldKind::Bool;
    // Every kind but Event, List and Record: the value at `at` as a FieldValue, and back. `set`
    // converts between whole and floating numbers, checks ranges, enum members and reference
    // types, and leaves the value as it was on failure.
    FieldValue (*get)(const void* at) = nullptr;
    bool (*set)(void* at, const FieldValue& value, std::string& error) = nullptr;
    const std::type_info* enumType = nullptr; // Enum
    const TypeQuery* query = nullptr;         // Reference
    // List: a std::vector of `element`s. A list is read into a fresh vector that replaces the old
    // one only when every element was read.
    const FieldShape* element = nullptr;
    size_t (*size)(const void* at) = nullptr;
    void* (*item)(void* at, size_t index) = nullptr;
    void* (*makeList)(size_t count) = nullptr;  // a new vector of `count` default elements
    void (*takeList)(void* at, void* list) = nullptr; // moves the new vector into `at`, frees it
    void (*dropList)(void* list) = nullptr;
    // Record: the record's own field table.
    const std::vector<FieldInfo>& (*record)() = nullptr;
};

struct FieldInfo {
    std::string name;
    std::string kind; // readable kind for error messages ("float", "reference to Transform"...)
    const FieldShape* shape = nullptr;
    // The member's address inside its owner (a component, or a record).
    std::function<void*(void* owner)> address;
    // Copies the value from src to dst and remaps references that point inside the copied tree.
    std::function<void(void* dst, const void* src, const RemapContext& ctx)> copy;

    void* At(void* owner) const { return address(owner); }
    const void* At(const void* owner) const { return address(const_cast<void*>(owner)); }
    // The value as a FieldValue (none for lists, records and events).
    FieldValue Get(const void* owner) const;
    // False, with a reason, when the value does not fit the field; the field keeps its value then.
    bool Set(void* owner, const FieldValue& value, std::string& error) const;
};

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Object& self, const Variant& arg)> call;
};

// Which lifecycle hooks a class overrides, so the engine only calls those.
enum HookBits : uint32_t {
    HookUpdate = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookStart = 1u << 3,
    HookAwake = 1u << 4,
    HookOnEnable = 1u << 5,
    HookOnDisable = 1u << 6,
    HookOnDestroy = 1u << 7,
    HookTriggers = 1u << 8,
    HookCollisions = 1u << 9,
    HookControllerHit = 1u << 10,
    HookQuit = 1u << 11,
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    int executionOrder = 0;
    uint32_t hooks = 0;
    bool abstract = false;
    const std::type_info* cppType = nullptr;
    // Makes a new, unattached instance (empty for GameObject and abstract classes).
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
    // Every field of this class and its bases, bases first.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(TypeInfo* type);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::map<std::string, TypeInfo*, std::less<>> types_;
};

// Enum member names, for scene files and saves.
class EnumRegistry {
public:
    struct Table {
        std::string typeName;
        std::vector<std::pair<std::string, int64_t>> members;
    };
    static void Add(const std::type_info& type, Table table);
    static const Table* Find(const std::type_info& type);
};

} // namespace engine
