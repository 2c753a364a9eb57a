/*
 * Turns C++ member types into runtime tables. ShapeOf gives one FieldShape per type, whose
 * accessors work on a void pointer to the member itself; MakeField pairs that shape with a member
 * pointer, so that address leads from an owner to the member. RecordFields runs S::Reflect with a
 * RecordBuilder to collect such entries for a nested struct. Shapes, queries and record tables are
 * function-local statics, built on first use and then shared, so pointers to them stay valid while
 * the program runs.
 */
#pragma once
// What each kind of field is: its readable kind, its shape (how code that knows no C++ type reads
// and writes it), and how Instantiate remaps it. Scene-file text is the scene codecs' business.
#include <limits>
#include <new>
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

class Component;
class GameObject;
class Transform;

template <class S> class RecordBuilder;

// Only the Ref specialization has Target, so it may be named only inside a branch that has already
// tested value. IsVector and Element work the same way.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// A type becomes a record by having a static Reflect that accepts its RecordBuilder; there is no
// separate registration. The builder is declared ahead because this test names it.
template <class S>
concept Record = requires(RecordBuilder<S>& b) { S::Reflect(b); };

// Record field tables, built once from S::Reflect.
template <class S> const std::vector<FieldInfo>& RecordFields();

namespace fields {

// Typed setters shared by every type of a kind (FieldTraits.cpp).
bool ToWhole(const FieldValue& v, int64_t& out, std::string& error);
bool ToNumber(const FieldValue& v, double& out, std::string& error);
bool ToString(const FieldValue& v, std::string& out, std::string& error);
bool ToObject(const FieldValue& v, const TypeQuery& query, Object*& out, std::string& error);
bool CheckEnum(const std::type_info& type, int64_t value, std::string& error);
bool WrongKind(const char* wanted, std::string& error);

// One query per T, shared by every field that refers to T. T must be a complete class here, since
// dynamic_cast and the base test need its definition.
template <class T> const TypeQuery& QueryFor() {
    static const TypeQuery q = [] {
        TypeQuery t;
        t.type = &typeid(T);
        // Answers false for null too, which is why ToObject tests for null before it asks.
        t.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        t.isComponent = std::is_base_of_v<Component, T>;
        t.isGameObject = std::is_same_v<T, GameObject>;
        t.isTransform = std::is_same_v<T, Transform>;
        // Decided by elimination: whatever is neither a component, nor GameObject, nor plain
        // Object counts as an asset. A Ref<Object> field therefore sets none of the four flags.
        t.isAsset = !t.isComponent && !t.isGameObject && !std::is_same_v<T, Object>;
        t.typeName = typeid(T).name();
        return t;
    }();
    return q;
}

// The order of tests matters: bool is also an integral type, so it must be caught first. Lists
// recurse, so a vector of vectors of int reads "list of list of integer". The final assertion
// depends on M, so it fires only for a type that no branch takes.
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

// A value kept as one engine value type (vectors, colours...): read and written as it is.
template <class M, FieldKind K> FieldShape PlainShape(const char* wanted) {
    FieldShape s;
    s.kind = K;
    s.get = [](const void* at) { return FieldValue(*static_cast<const M*>(at)); };
    // A static can be used in the lambda without being captured. There is one per pair of M and K,
    // set by the first call, so each pair should be used with a single wording.
    static const char* const name = wanted;
    s.set = [](void* at, const FieldValue& v, std::string& error) {
        const M* m = v.Get<M>();
        if (!m) return WrongKind(name, error);
        *static_cast<M*>(at) = *m;
        return true;
    };
    return s;
}

// Declared ahead because ShapeOf and MakeShape call each other: the shape of a list needs the
// shape of its element.
template <class M> FieldShape MakeShape();

template <class M> const FieldShape& ShapeOf() {
    static const FieldShape shape = MakeShape<M>();
    return shape;
}

// Picks the accessors for M at compile time. As in Kind, bool has to come before the integral
// branch. Each setter validates first and writes last, so on failure the field keeps its old value
// and error says why.
template <class M> FieldShape MakeShape() {
    FieldShape s;
    if constexpr (std::is_same_v<M, bool>) {
        s.kind = FieldKind::Bool;
        s.get = [](const void* at) { return FieldValue(*static_cast<const bool*>(at)); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            const bool* b = v.Get<bool>();
            if (!b) return WrongKind("true or false", error);
            *static_cast<bool*>(at) = *b;
            return true;
        };
    } else if constexpr (std::is_enum_v<M>) {
        s.kind = FieldKind::Enum;
        s.enumType = &typeid(M);
        s.get = [](const void* at) { return FieldValue(static_cast<int64_t>(*static_cast<const M*>(at))); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            int64_t n = 0;
            // Conversion runs before the membership test, so a value that is no whole number
            // reports that, not a missing member.
            if (!ToWhole(v, n, error) || !CheckEnum(typeid(M), n, error)) return false;
            *static_cast<M*>(at) = static_cast<M>(n);
            return true;
        };
    } else if constexpr (std::is_integral_v<M>) {
        s.kind = FieldKind::Int;
        s.get = [](const void* at) { return FieldValue(static_cast<int64_t>(*static_cast<const M*>(at))); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            int64_t n = 0;
            if (!ToWhole(v, n, error)) return false;
            // The upper bound is compared unsigned because the maximum of uint64_t does not fit in
            // int64_t. The n > 0 guard keeps negatives out of that comparison, where -5 would wrap
            // to a huge number and be refused even for a signed type. For uint8_t, -1 fails the
            // first test and 300 the second.
            if (n < static_cast<int64_t>(std::numeric_limits<M>::min()) ||
                (n > 0 && static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<M>::max())))
                return error = "number out of range", false;
            *static_cast<M*>(at) = static_cast<M>(n);
            return true;
        };
    } else if constexpr (std::is_floating_point_v<M>) {
        s.kind = FieldKind::Float;
        s.get = [](const void* at) { return FieldValue(static_cast<double>(*static_cast<const M*>(at))); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            double d = 0;
            if (!ToNumber(v, d, error)) return false;
            *static_cast<M*>(at) = static_cast<M>(d);
            return true;
        };
    } else if constexpr (std::is_same_v<M, std::string>) {
        s.kind = FieldKind::String;
        s.get = [](const void* at) { return FieldValue(*static_cast<const std::string*>(at)); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            return ToString(v, *static_cast<std::string*>(at), error);
        };
    } else if constexpr (std::is_same_v<M, Vector2>) {
        s = PlainShape<M, FieldKind::Vector2>("a Vector2");
    } else if constexpr (std::is_same_v<M, Vector3>) {
        s = PlainShape<M, FieldKind::Vector3>("a Vector3");
    } else if constexpr (std::is_same_v<M, Vector4>) {
        s = PlainShape<M, FieldKind::Vector4>("a Vector4");
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        s = PlainShape<M, FieldKind::Quaternion>("a Quaternion");
    } else if constexpr (std::is_same_v<M, Color>) {
        s = PlainShape<M, FieldKind::Color>("a Color");
    } else if constexpr (std::is_same_v<M, Rect>) {
        s = PlainShape<M, FieldKind::Rect>("a Rect");
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        s.kind = FieldKind::LayerMask;
        s.get = [](const void* at) { return FieldValue(static_cast<int64_t>(static_cast<const LayerMask*>(at)->value)); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            int64_t n = 0;
            if (!ToWhole(v, n, error)) return false;
            // The mask travels as a non-negative number: all 32 bits set is 4294967295, and -1 is
            // refused.
            if (n < 0 || n > 0xFFFFFFFFll) return error = "number out of range", false;
            *static_cast<LayerMask*>(at) = LayerMask(static_cast<uint32_t>(n));
            return true;
        };
    } else if constexpr (std::is_same_v<M, SceneEvent>) {
        // Only the kind is filled in for events, and records add just their field table. Code that
        // walks shapes must look at kind before it calls get or set.
        s.kind = FieldKind::Event;
    } else if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        s.kind = FieldKind::Reference;
        s.query = &QueryFor<T>();
        s.get = [](const void* at) { return FieldValue(static_cast<Object*>(static_cast<const M*>(at)->get())); };
        s.set = [](void* at, const FieldValue& v, std::string& error) {
            Object* o = nullptr;
            // ToObject has already tested the object against T with dynamic_cast, which is what
            // makes the static_cast below valid. Null passes and clears the field.
            if (!ToObject(v, QueryFor<T>(), o, error)) return false;
            *static_cast<M*>(at) = Ref<T>(static_cast<T*>(o));
            return true;
        };
    } else if constexpr (IsVector<M>::value) {
        s.kind = FieldKind::List;
        s.element = &ShapeOf<typename IsVector<M>::Element>();
        s.size = [](const void* at) { return static_cast<const M*>(at)->size(); };
        // Points into the vector's own storage without a bounds check: i must be below size, and
        // the pointer dies when the vector reallocates or is replaced.
        s.item = [](void* at, size_t i) -> void* { return &(*static_cast<M*>(at))[i]; };
        // Starts a detached list of n default elements that the caller owns. It can be filled
        // through item and must then go to exactly one of takeList, which moves it into the field
        // and deletes it, or dropList, which only deletes it. Until takeList runs, the field keeps
        // its old contents.
        s.makeList = [](size_t n) -> void* { return new M(n); };
        s.takeList = [](void* at, void* list) {
            *static_cast<M*>(at) = std::move(*static_cast<M*>(list));
            delete static_cast<M*>(list);
        };
        s.dropList = [](void* list) { delete static_cast<M*>(list); };
    } else if constexpr (Record<M>) {
        s.kind = FieldKind::Record;
        // Stores the function, not its result. A record that holds a list of its own type would
        // otherwise need its field table while that table is still being built.
        s.record = &RecordFields<M>;
    }
    return s;
}

// Replaces, in place, the object references inside a value with what ctx.Map returns for them.
// Lists and records are searched recursively; types that hold no references are left alone.
template <class M> void Remap(M& v, const RemapContext& ctx) {
    if constexpr (IsRef<M>::value) {
        using T = typename IsRef<M>::Target;
        // Null references are skipped. The cast is unchecked, so Map has to return null or an
        // object that really is a T.
        if (Object* o = v.get()) v = Ref<T>(static_cast<T*>(ctx.Map(o)));
    } else if constexpr (std::is_same_v<M, SceneEvent>) {
        for (auto& call : v.persistent) {
            // A persistent call can refer to objects in two places, its target and its argument,
            // and both are remapped.
            if (Object* o = call.target.get()) call.target = Ref<Object>(ctx.Map(o));
            if (Object* a = call.argument.AsObject()) call.argument = Variant(ctx.Map(a));
        }
    } else if constexpr (IsVector<M>::value) {
        for (auto& e : v) Remap(e, ctx);
    } else if constexpr (Record<M>) {
        // Source and destination are the same record, so copy skips its assignment and only remaps
        // each field.
        for (auto& f : RecordFields<M>()) f.copy(&v, &v, ctx);
    }
}

// Builds one FieldInfo for a member; `Cast` turns the erased owner pointer into the owner type.
template <class Owner, class M, class Cast> FieldInfo MakeField(const char* name, M Owner::*member, Cast cast) {
    FieldInfo f;
    f.name = name;
    f.kind = Kind<M>();
    f.shape = &ShapeOf<M>();
    // The owner pointer must be one that cast can turn back into Owner: a void pointer carries no
    // type, so a wrong one goes unnoticed.
    f.address = [member, cast](void* owner) -> void* { return &(cast(owner)->*member); };
    f.copy = [member, cast](void* dst, const void* src, const RemapContext& ctx) {
        M& d = cast(dst)->*member;
        // The const_cast is there only because cast takes a plain void pointer; the source is just
        // read.
        const M& s = cast(const_cast<void*>(src))->*member;
        // Assigning before remapping leaves the source with its original references. The address
        // test covers the in-place call from Remap.
        if (&d != &s) d = s;
        Remap(d, ctx);
    };
    return f;
}

} // namespace fields

// Keeps a reference to the caller's vector, so it must not outlive it. The order of the Field
// calls in Reflect becomes the order of the table, and each call returns the builder for chaining.
template <class S> class RecordBuilder {
public:
    explicit RecordBuilder(std::vector<FieldInfo>& out) : out_(out) {}
    template <class M> RecordBuilder& Field(const char* name, M S::*member) {
        out_.push_back(fields::MakeField(name, member, [](void* p) { return static_cast<S*>(p); }));
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

// The table is complete before anyone sees it and never changes afterwards, so pointers to its
// entries may be kept.
template <class S> const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fieldsOf = [] {
        std::vector<FieldInfo> v;
        RecordBuilder<S> b(v);
        S::Reflect(b);
        return v;
    }();
    return fieldsOf;
}

} // namespace engine
