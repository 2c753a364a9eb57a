/*
 * Turns a member's C++ type into the code that reads, writes and remaps it, chosen at compile
 * time. A record's static Reflect names its members to a RecordBuilder, and MakeField wraps Read,
 * Write and Remap for each one in closures that take an untyped owner pointer. RecordFields runs
 * Reflect once per record type and keeps the resulting table. The same three templates walk that
 * table when they meet a nested record, so lists and records can nest freely. A member type that
 * no branch handles stops the build in Kind.
 */
#pragma once
// How each kind of field is read from a scene file, written back, and remapped by Instantiate.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"
#include "platform/object/LayerMask.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneEvent.h"
#include "platform/object/TypeInfo.h"

namespace engine {

// Declarations are enough to compare a reference's target with these types. The target itself must
// be complete wherever QueryFor is instantiated, for the base class test and the dynamic_cast.
class Component;
class GameObject;
class Transform;

template <class S> class RecordBuilder;

// Recognises Ref<T> and exposes T. The match is on the exact type, so a const or
// reference-qualified Ref does not count.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// Recognises std::vector with any allocator and exposes its element type.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// Satisfied by having a static Reflect that accepts the type's own builder; no base class or
// registration is involved.
template <class S>
concept Record = requires(RecordBuilder<S>& b) { S::Reflect(b); };

// Record field tables, built once from S::Reflect.
template <class S> const std::vector<FieldInfo>& RecordFields();

namespace fields {

// Parsing that does not depend on the member's type, kept out of the templates. Enums come in as a
// type_info and an int64_t for that reason.
bool ReadFloat(const JsonValue& j, double& out);
bool ReadVector(const JsonValue& j, float* out, int n, std::string& error);
bool ReadQuaternion(const JsonValue& j, Quaternion& out, std::string& error);
bool ReadColor(const JsonValue& j, Color& out, std::string& error);
bool ReadRect(const JsonValue& j, Rect& out, std::string& error);
bool ReadLayerMask(const JsonValue& j, LayerMask& out, std::string& error);
bool ReadEnum(const JsonValue& j, const std::type_info& type, int64_t& out, std::string& error);
JsonValue WriteEnum(const std::type_info& type, int64_t value);
bool ReadEvent(const JsonValue& j, SceneEvent& out, FieldReadContext& ctx, std::string& error);
JsonValue WriteEvent(const SceneEvent& e, FieldWriteContext& ctx);
std::string JsonTypeName(const JsonValue& j);

// Tells a resolver what a Ref<T> may point to. One query exists per T for the life of the program,
// so its address can be kept. A target that is no component, no GameObject and not Object itself
// counts as an asset; Ref<Object> sets none of the four flags.
template <class T> const TypeQuery& QueryFor() {
    static const TypeQuery q = [] {
        TypeQuery t;
        t.type = &typeid(T);
        // Objects of classes derived from T pass as well; null is refused because the cast of null
        // is null.
        t.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        t.isComponent = std::is_base_of_v<Component, T>;
        t.isGameObject = std::is_same_v<T, GameObject>;
        t.isTransform = std::is_same_v<T, Transform>;
        t.isAsset = !t.isComponent && !t.isGameObject && !std::is_same_v<T, Object>;
        t.typeName = typeid(T).name();
        return t;
    }();
    return q;
}

// The order of the tests matters: bool is an integral type too, so it has to come before the
// integers. Lists recurse, so a vector of vectors of float gives "list of list of number". The
// final assert depends on M, so it fires only when an unsupported type is actually used.
template <class M> std::string Kind() {
    if constexpr (std::is_same_v<M, bool>) return "bool";
    else if constexpr (std::is_enum_v<M>) return "enum";
    else if constexpr (std::is_integral_v<M>) return "integer";
    else if constexpr (std::is_floating_point_v<M>) return "number";
    else if constexpr (std::is_same_v<M, std::string>) return "string";
    else if constexpr (std::is_same_v<M, Vector2>) return "Vector2";
    else if constexpr (std::is_same_v<M, Vector3>) return "Vector3";
    else if constexpr (std::is_same_v<M, Vector4>) return "Vector4";
    else if constexpr (std::is_same_v<M, Quaternion>) return "Quaternion";
    else if constexpr (std::is_same_v<M, Color>) return "Color";
    else if constexpr (std::is_same_v<M, Rect>) return "Rect";
    else if constexpr (std::is_same_v<M, LayerMask>) return "LayerMask";
    else if constexpr (std::is_same_v<M, SceneEvent>) return "event";
    else if constexpr (IsRef<M>::value) return "reference";
    else if constexpr (IsVector<M>::value) return "list of " + Kind<typename IsVector<M>::Element>();
    else if constexpr (Record<M>) return "record";
    else static_assert(sizeof(M) == 0, "unsupported field type");
}

// As in Kind, bool must be tested before the integral types. Numbers, strings, references and
// lists are assigned only once the whole value has passed; a record is filled field by field, so
// fields before a bad one stay changed.
template <class M> bool Read(const JsonValue& j, M& out, FieldReadContext& ctx, std::string& error) {
    if constexpr (std::is_same_v<M, bool>) {
        if (!j.is_boolean()) return error = "expected true or false, got " + JsonTypeName(j), false;
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<M>) {
        int64_t v = 0;
        if (!ReadEnum(j, typeid(M), v, error)) return false;
        // The value travels as int64_t so that ReadEnum need not be a template.
        out = static_cast<M>(v);
        return true;
    } else if constexpr (std::is_integral_v<M>) {
        // 4.0 is accepted as 4, while 4.5 changes on the way through int64_t and is refused.
        if (!j.is_number_integer() &&
            !(j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>()))))
            return error = "expected a whole number, got " + JsonTypeName(j), false;
        int64_t v = j.is_number_integer() ? j.get<int64_t>() : static_cast<int64_t>(j.get<double>());
        // The upper bound is compared unsigned, once v is known to be positive, because the
        // maximum of uint64_t would turn into -1 as a signed value. For uint8_t, 256 fails against
        // 255 and -1 fails against 0.
        if (v < static_cast<int64_t>(std::numeric_limits<M>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<M>::max())))
            return error = "number out of range", false;
        out = static_cast<M>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<M>) {
        double v;
        if (!ReadFloat(j, v)) return error = "expected a number, got " + JsonTypeName(j), false;
        out = static_cast<M>(v);
        return true;
    } else if constexpr (std::is_same_v<M, std::string>) {
        if (!j.is_string()) return error = "expected a string, got " + JsonTypeName(j), false;
        out = j.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<M, Vector2>) {
        float v[2];
        if (!ReadVector(j, v, 2, error)) return false;
        out = Vector2(v[0], v[1]);
        return true;
    } else if constexpr (std::is_same_v<M, Vector3>) {
        float v[3];
        if (!ReadVector(j, v, 3, error)) return false;
        out = Vector3(v[0], v[1], v[2]);
        return true;
    } else if constexpr (std::is_same_v<M, Vector4>) {
        float v[4];
        if (!ReadVector(j, v, 4, error)) return false;
        out = Vector4(v[0], v[1], v[2], v[3]);
        return true;
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        return ReadQuaternion(j, out, error);
    } else if constexpr (std::is_same_v<M, Color>) {
        return ReadColor(j, out, error);
    } else if constexpr (std::is_same_v<M, Rect>) {
        return ReadRect(j, out, error);
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        return ReadLayerMask(j, out, error);
    } else if constexpr (std::is_same_v<M, SceneEvent>) {
        return ReadEvent(j, out, ctx, error);
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        // Null and empty text mean "no object" and never reach the resolver.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            out = Ref<T>();
            return true;
        }
        if (!j.is_string()) return error = "expected a reference text, got " + JsonTypeName(j), false;
        Object* o = ctx.Resolve(j.get<std::string>(), QueryFor<T>(), error);
        if (!o) return false;
        // The unchecked cast relies on Resolve returning only objects that the query accepts.
        out = Ref<T>(static_cast<T*>(o));
        return true;
    } else if constexpr (IsVector<M>::value) {
        using E = typename IsVector<M>::Element;
        if (!j.is_array()) return error = "expected a list, got " + JsonTypeName(j), false;
        // Filled apart from the member and moved in at the end, so one bad element leaves the old
        // list untouched.
        M values;
        values.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // A fresh value for each element: fields that a record element leaves out get their
            // defaults, not the previous element's values.
            E e{};
            std::string inner;
            if (!Read(j[i], e, ctx, inner)) return error = "[" + std::to_string(i) + "]: " + inner, false;
            values.push_back(std::move(e));
        }
        out = std::move(values);
        return true;
    } else if constexpr (Record<M>) {
        if (!j.is_object()) return error = "expected an object, got " + JsonTypeName(j), false;
        // Driven by the keys of the file, so fields it does not mention keep their values and an
        // unknown key is an error.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (auto& rf : RecordFields<M>())
                if (rf.name == it.key()) f = &rf;
            if (!f) return error = "unknown field '" + it.key() + "'", false;
            std::string inner;
            if (!f->read(&out, it.value(), ctx, inner)) return error = it.key() + ": " + inner, false;
        }
        return true;
    }
}

// Produces what Read accepts for the same type. An empty reference becomes null, and an enum goes
// by name where WriteEnum finds one.
template <class M> JsonValue Write(const M& v, FieldWriteContext& ctx) {
    if constexpr (std::is_enum_v<M>) return WriteEnum(typeid(M), static_cast<int64_t>(v));
    else if constexpr (std::is_same_v<M, bool> || std::is_arithmetic_v<M> || std::is_same_v<M, std::string>)
        return JsonValue(v);
    else if constexpr (std::is_same_v<M, Vector2>) return JsonValue::array({v.x, v.y});
    else if constexpr (std::is_same_v<M, Vector3>) return JsonValue::array({v.x, v.y, v.z});
    else if constexpr (std::is_same_v<M, Vector4>) return JsonValue::array({v.x, v.y, v.z, v.w});
    else if constexpr (std::is_same_v<M, Quaternion>) return JsonValue::array({v.x, v.y, v.z, v.w});
    else if constexpr (std::is_same_v<M, Color>) return JsonValue(v.ToHex());
    else if constexpr (std::is_same_v<M, Rect>) return JsonValue::array({v.x, v.y, v.width, v.height});
    else if constexpr (std::is_same_v<M, LayerMask>) return JsonValue(v.value);
    else if constexpr (std::is_same_v<M, SceneEvent>) return WriteEvent(v, ctx);
    else if constexpr (IsRef<M>::value) return v ? JsonValue(ctx.Describe(v.get())) : JsonValue(nullptr);
    else if constexpr (IsVector<M>::value) {
        JsonValue a = JsonValue::array();
        for (auto& e : v) a.push_back(Write(e, ctx));
        return a;
    } else if constexpr (Record<M>) {
        JsonValue o = JsonValue::object();
        // Indexing creates the key, and the field's closure then assigns the value into it. Fields
        // appear in the order Reflect named them.
        for (auto& f : RecordFields<M>()) f.write(&v, o[f.name], ctx);
        return o;
    }
}

// Points the object references inside a value at what the context maps them to, searching event
// calls, lists and nested records. For a type that can hold no reference no branch applies and
// nothing happens.
template <class M> void Remap(M& v, const RemapContext& ctx) {
    if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        // Empty references are skipped, so Map is not asked about null. The cast requires Map to
        // return an object that is a T as well.
        if (Object* o = v.get()) v = Ref<T>(static_cast<T*>(ctx.Map(o)));
    } else if constexpr (std::is_same_v<M, SceneEvent>) {
        for (auto& call : v.persistent) {
            // A call can refer to objects in two places, its target and its argument; both have to
            // be redirected.
            if (Object* o = call.target.get()) call.target = Ref<Object>(ctx.Map(o));
            if (Object* a = call.argument.AsObject()) call.argument = Variant(ctx.Map(a));
        }
    } else if constexpr (IsVector<M>::value) {
        for (auto& e : v) Remap(e, ctx);
    } else if constexpr (Record<M>) {
        // Passing the same record as source and destination makes the copy closure skip the
        // assignment and do only the remapping.
        for (auto& f : RecordFields<M>()) f.copy(&v, &v, ctx);
    }
}

// Builds one FieldInfo for a member; `Cast` turns the erased owner pointer into the owner type.
template <class Owner, class M, class Cast> FieldInfo MakeField(const char* name, M Owner::*member, Cast cast) {
    // The closures below capture the member pointer and the cast by value, so the FieldInfo stays
    // usable after the builder is gone.
    FieldInfo f;
    f.name = name;
    f.kind = Kind<M>();
    f.read = [member, cast](void* owner, const JsonValue& j, FieldReadContext& ctx, std::string& error) {
        return Read(j, cast(owner)->*member, ctx, error);
    };
    f.write = [member, cast](const void* owner, JsonValue& out, FieldWriteContext& ctx) {
        // The const is dropped only because the cast takes a plain void pointer; the member is
        // just read.
        out = Write(cast(const_cast<void*>(owner))->*member, ctx);
    };
    // Assignment comes first, so the destination briefly refers to the source's objects; Remap
    // then switches those references to their mapped counterparts. The other order would overwrite
    // the remapped references.
    f.copy = [member, cast](void* dst, const void* src, const RemapContext& ctx) {
        M& d = cast(dst)->*member;
        const M& s = cast(const_cast<void*>(src))->*member;
        if (&d != &s) d = s;
        Remap(d, ctx);
    };
    return f;
}

} // namespace fields

// Passed to a record's Reflect to collect its fields. It appends to a table it does not own, which
// must outlive it, and Field returns the builder so that calls can be chained.
template <class S> class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& out) : out_(out) {}
    template <class M> RecordBuilder& Field(const char* name, M S::*member) {
        // The owner pointer must have started out as an S pointer: a cast back from void makes no
        // adjustment for base classes.
        out_.push_back(fields::MakeField(name, member, [](void* p) { return static_cast<S*>(p); }));
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

template <class S> const std::vector<FieldInfo>& RecordFields() {
    // Initialised once, on first use, and const from then on, so pointers to its entries stay
    // valid. Reflect only creates closures, and a nested record's table is built when one of them
    // runs, so a record may hold a list of its own type without re-entering this initialiser.
    static const std::vector<FieldInfo> fieldsOf = [] {
        std::vector<FieldInfo> v;
        RecordBuilder<S> b(v);
        S::Reflect(b);
        return v;
    }();
    return fieldsOf;
}

} // namespace engine
