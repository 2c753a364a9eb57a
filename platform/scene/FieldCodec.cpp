/*
 * Converts between JSON and reflected fields whose C++ type is known only through a FieldShape.
 * ReadValue and WriteValue switch on the shape's kind, hand the compound kinds to the helpers
 * above them, and recurse through list elements and, by way of ReadField and WriteField, record
 * members. Readers return false and fill the error; each level of nesting puts its index or key in
 * front, so a message reads as a path to the bad value. Object references go through the caller's
 * context: Resolve turns text into an object, Describe turns an object into text.
 */
#include "platform/scene/FieldCodec.h"

#include <cmath>

namespace engine::fields {

// The article is part of the text because the readers paste it straight after "got ". Integers and
// fractions are all "a number" to the author.
std::string JsonTypeName(const JsonValue& j) {
    switch (j.type()) {
    case JsonValue::value_t::null: return "null";
    case JsonValue::value_t::boolean: return "a boolean";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float: return "a number";
    case JsonValue::value_t::string: return "a string";
    case JsonValue::value_t::array: return "a list";
    case JsonValue::value_t::object: return "an object";
    default: return "an unsupported value";
    }
}

// Takes whole numbers as well as fractions. The output is written before the finite test, so a
// caller must look at the result before using it.
bool ReadFloat(const JsonValue& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

// Fills n floats from a list of exactly n numbers or from an object keyed by component; n can be
// at most 4, the number of component names. In the object form a missing component becomes 0, so
// with n = 3 {"y": 2} gives 0, 2, 0. On failure the output may be partly written, which is why
// callers pass a local array.
bool ReadVector(const JsonValue& j, float* out, int n, std::string& error) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n)
            return error = "expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()), false;
        for (int i = 0; i < n; ++i) {
            double v;
            if (!ReadFloat(j[i], v)) return error = "element " + std::to_string(i) + " is not a finite number", false;
            out[i] = static_cast<float>(v);
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            double v = 0;
            auto it = j.find(names[i]);
            if (it != j.end() && !ReadFloat(*it, v)) return error = std::string(names[i]) + " is not a finite number", false;
            out[i] = static_cast<float>(v);
        }
        // A second pass over the keys catches misspelt components and those beyond n: "z" is an
        // error for a two-component vector instead of being dropped silently.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (int i = 0; i < n; ++i) known |= it.key() == names[i];
            if (!known) return error = "unknown component '" + it.key() + "'", false;
        }
        return true;
    }
    return error = "expected a list of " + std::to_string(n) + " numbers, got " + JsonTypeName(j), false;
}

// Only a list of exactly three takes the Euler path. An object is read as a quaternion even when
// it has just x, y and z, and its missing w is then 0.
bool ReadQuaternion(const JsonValue& j, Quaternion& out, std::string& error) {
    // Three numbers are Euler angles in degrees; four are a quaternion (x, y, z, w).
    if (j.is_array() && j.size() == 3) {
        float e[3];
        if (!ReadVector(j, e, 3, error)) return false;
        out = Quaternion::Euler(e[0], e[1], e[2]);
        return true;
    }
    float q[4];
    if (!ReadVector(j, q, 4, error)) {
        // Replaces ReadVector's message, which would speak of four numbers only and hide the Euler
        // form.
        error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        return false;
    }
    // Typed or rounded components need not have unit length, which a rotation requires.
    out = Quaternion::Normalize(Quaternion{q[0], q[1], q[2], q[3]});
    return true;
}

// Text is left to Color::Parse. List components are taken as they stand, with no scaling or
// clamping here, and alpha stays 1 when only three are given: [1, 0, 0] becomes (1, 0, 0, 1).
bool ReadColor(const JsonValue& j, Color& out, std::string& error) {
    if (j.is_string()) {
        if (Color::Parse(j.get<std::string>(), out)) return true;
        return error = "'" + j.get<std::string>() + "' is not a colour (#RRGGBB, #RRGGBBAA or a name)", false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {0, 0, 0, 1};
        if (!ReadVector(j, c, static_cast<int>(j.size()), error)) return false;
        out = Color{c[0], c[1], c[2], c[3]};
        return true;
    }
    return error = "expected a colour text or [r, g, b(, a)], got " + JsonTypeName(j), false;
}

// The object form is handled here because ReadVector knows only the keys x, y, z and w; the list
// form can share it.
bool ReadRect(const JsonValue& j, Rect& out, std::string& error) {
    // [x, y, width, height] or {"x", "y", "width", "height"} (missing keys are 0).
    float v[4] = {0, 0, 0, 0};
    if (j.is_object()) {
        static const char* names[] = {"x", "y", "width", "height"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            // The search stops at the slot of the matching name, so "width" goes to v[2]; reaching
            // 4 means no name matched.
            int i = 0;
            while (i < 4 && it.key() != names[i]) ++i;
            if (i == 4) return error = "unknown component '" + it.key() + "'", false;
            double d;
            if (!ReadFloat(it.value(), d)) return error = it.key() + " is not a finite number", false;
            v[i] = static_cast<float>(d);
        }
    } else if (!ReadVector(j, v, 4, error)) {
        return false;
    }
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

// A number is the raw bit mask; a name sets the bit of its layer. "Everything" and "Nothing" have
// their special meaning only as a lone string: inside a list they are looked up as layer names. An
// empty list gives an empty mask.
bool ReadLayerMask(const JsonValue& j, LayerMask& out, std::string& error) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // Read as 64 bits because a mask with its top bit set does not fit a signed 32-bit
        // integer. Both 4294967295 and -1 come out as 0xFFFFFFFF.
        out = LayerMask(static_cast<uint32_t>(j.get<int64_t>()));
        return true;
    }
    auto one = [&](const JsonValue& e, uint32_t& bits) {
        if (!e.is_string()) return error = "layer names must be strings", false;
        int l = Layers::NameToLayer(e.get<std::string>());
        if (l < 0) return error = "unknown layer '" + e.get<std::string>() + "'", false;
        // Layer 3 adds the value 8. Or-ing makes a repeated name harmless; the shift is defined
        // only for layer numbers below 32.
        bits |= 1u << l;
        return true;
    };
    uint32_t bits = 0;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Everything") bits = 0xFFFFFFFFu;
        else if (s != "Nothing" && !one(j, bits)) return false;
    } else if (j.is_array()) {
        for (auto& e : j)
            if (!one(e, bits)) return false;
    } else {
        return error = "expected a layer mask (number, layer name or list of names)", false;
    }
    out = LayerMask(bits);
    return true;
}

// Accepts a member's name or its number. A number is checked against the registered members; with
// no table there is nothing to check against, so any integer passes but names cannot be used.
bool ReadEnum(const JsonValue& j, const std::type_info& type, int64_t& out, std::string& error) {
    const EnumRegistry::Table* table = EnumRegistry::Find(type);
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        if (!table) return true;
        for (auto& [n, v] : table->members)
            if (v == out) return true;
        return error = "value " + std::to_string(out) + " is not a member of " + table->typeName, false;
    }
    if (!j.is_string()) return error = "expected an enum member name, got " + JsonTypeName(j), false;
    if (!table) return error = "enum type has no registered names", false;
    const std::string name = j.get<std::string>();
    for (auto& [n, v] : table->members)
        if (n == name) {
            out = v;
            return true;
        }
    return error = "'" + name + "' is not a member of " + table->typeName, false;
}

// Prefers the name, so files survive a renumbering of the enum, and falls back to the number when
// there is no table or no member has the value. If two members share a value, the first in the
// table is written.
JsonValue WriteEnum(const std::type_info& type, int64_t value) {
    if (const EnumRegistry::Table* table = EnumRegistry::Find(type))
        for (auto& [n, v] : table->members)
            if (v == value) return JsonValue(n);
    return JsonValue(value);
}

// Replaces the calls held by the event. The old ones are cleared before the first call is checked,
// so after a failure the event holds just the calls read before the bad one. Each target has to
// resolve during the read, since its type is needed to check the method name.
bool ReadEvent(const JsonValue& j, SceneEvent& out, FieldReadContext& ctx, std::string& error) {
    if (!j.is_array()) return error = "expected a list of calls {target, method, arg}", false;
    out.persistent.clear();
    // Built on first use and shared by all later reads. The accept test turns down nothing but
    // null.
    static const TypeQuery anyObject = [] {
        TypeQuery q;
        q.type = &typeid(Object);
        q.accepts = [](Object* o) { return o != nullptr; };
        q.isGameObject = true; // a plain path names the object itself
        q.typeName = "Object";
        return q;
    }();
    for (size_t i = 0; i < j.size(); ++i) {
        const JsonValue& c = j[i];
        std::string at = "call " + std::to_string(i) + ": ";
        if (!c.is_object()) return error = at + "expected an object", false;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
                return error = at + "unknown key '" + it.key() + "'", false;
        auto t = c.find("target");
        auto m = c.find("method");
        if (t == c.end() || !t->is_string()) return error = at + "missing target", false;
        if (m == c.end() || !m->is_string()) return error = at + "missing method", false;
        std::string inner;
        Object* target = ctx.Resolve(t->get<std::string>(), anyObject, inner);
        if (!target) return error = at + inner, false;
        const std::string method = m->get<std::string>();
        // The lookup is there to report a wrong method name while loading. The call keeps the
        // name, not the MethodInfo.
        const MethodInfo* info = target->GetType().FindMethod(method);
        if (!info) return error = at + target->GetType().name + " has no method '" + method + "'", false;
        SceneEvent::PersistentCall call;
        call.target = Ref<Object>(target);
        call.method = method;
        // The JSON type picks the type held by the Variant: 2 becomes an int, 2.0 a float. A
        // missing or null argument leaves the Variant as the call was constructed with it.
        if (auto a = c.find("arg"); a != c.end()) {
            if (a->is_boolean()) call.argument = Variant(a->get<bool>());
            else if (a->is_number_integer()) call.argument = Variant(a->get<int>());
            else if (a->is_number_float()) call.argument = Variant(a->get<float>());
            else if (a->is_string()) call.argument = Variant(a->get<std::string>());
            else if (a->is_object() && a->contains("object") && (*a)["object"].is_string()) {
                // An object argument is wrapped as {"object": path} so that its path cannot be
                // confused with a plain string argument.
                Object* o = ctx.Resolve((*a)["object"].get<std::string>(), anyObject, inner);
                if (!o) return error = at + "arg: " + inner, false;
                call.argument = Variant(o);
            } else if (!a->is_null()) {
                return error = at + "arg must be a bool, number, string or {\"object\": path}", false;
            }
        }
        out.persistent.push_back(std::move(call));
    }
    return true;
}

// Writes the calls in the form ReadEvent takes. A call whose target is gone is still written, with
// an empty target text, so the list keeps its length and order.
JsonValue WriteEvent(const SceneEvent& e, FieldWriteContext& ctx) {
    JsonValue a = JsonValue::array();
    for (auto& call : e.persistent) {
        JsonValue c = JsonValue::object();
        c["target"] = call.target ? ctx.Describe(call.target.get()) : "";
        c["method"] = call.method;
        const auto& v = call.argument.value;
        // Each get_if gives null unless the Variant holds exactly that type. An argument of none
        // of these types leaves "arg" out.
        if (auto* b = std::get_if<bool>(&v)) c["arg"] = *b;
        else if (auto* i = std::get_if<int>(&v)) c["arg"] = *i;
        else if (auto* f = std::get_if<float>(&v)) c["arg"] = *f;
        else if (auto* s = std::get_if<std::string>(&v)) c["arg"] = *s;
        else if (auto* o = std::get_if<Ref<Object>>(&v)) c["arg"] = JsonValue{{"object", *o ? ctx.Describe(o->get()) : ""}};
        a.push_back(c);
    }
    return a;
}


// The address must point at a live value of the very type the shape describes, because the casts
// below are unchecked. Most kinds are parsed into a local first and stored only if that worked;
// events and records are filled in place.
bool ReadValue(const JsonValue& j, const FieldShape& shape, void* at, FieldReadContext& ctx,
               std::string& error) {
    // Parsed values go through the shape's own setter, which knows the member's real type. Its
    // result is the result of the read, so a value it refuses fails with the message it wrote.
    auto set = [&](const FieldValue& v) { return shape.set(at, v, error); };
    switch (shape.kind) {
    case FieldKind::Bool:
        if (!j.is_boolean()) return error = "expected true or false, got " + JsonTypeName(j), false;
        return set(j.get<bool>());
    case FieldKind::Enum: {
        int64_t v = 0;
        return ReadEnum(j, *shape.enumType, v, error) && set(v);
    }
    case FieldKind::Int: {
        // A number written with a decimal point passes if it is whole: 3.0 survives the trip
        // through int64_t, while 3.5 comes back as 3.0 and is refused.
        if (!j.is_number_integer() &&
            !(j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<int64_t>(j.get<double>()))))
            return error = "expected a whole number, got " + JsonTypeName(j), false;
        return set(j.is_number_integer() ? j.get<int64_t>() : static_cast<int64_t>(j.get<double>()));
    }
    case FieldKind::Float: {
        double v;
        if (!ReadFloat(j, v)) return error = "expected a number, got " + JsonTypeName(j), false;
        return set(v);
    }
    case FieldKind::String:
        if (!j.is_string()) return error = "expected a string, got " + JsonTypeName(j), false;
        return set(j.get<std::string>());
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Vector4: {
        const int n = shape.kind == FieldKind::Vector2 ? 2 : shape.kind == FieldKind::Vector3 ? 3 : 4;
        // Sized for the largest case; only the first n entries are filled and used.
        float v[4] = {0, 0, 0, 0};
        if (!ReadVector(j, v, n, error)) return false;
        if (n == 2) return set(Vector2(v[0], v[1]));
        if (n == 3) return set(Vector3(v[0], v[1], v[2]));
        return set(Vector4(v[0], v[1], v[2], v[3]));
    }
    case FieldKind::Quaternion: {
        Quaternion q;
        return ReadQuaternion(j, q, error) && set(q);
    }
    case FieldKind::Color: {
        Color c;
        return ReadColor(j, c, error) && set(c);
    }
    case FieldKind::Rect: {
        Rect r;
        return ReadRect(j, r, error) && set(r);
    }
    case FieldKind::LayerMask: {
        LayerMask m;
        return ReadLayerMask(j, m, error) && set(static_cast<int64_t>(m.value));
    }
    case FieldKind::Event: return ReadEvent(j, *static_cast<SceneEvent*>(at), ctx, error);
    case FieldKind::Reference: {
        // Null and an empty text both clear the reference, without asking the context.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return set(FieldValue());
        if (!j.is_string()) return error = "expected a reference text, got " + JsonTypeName(j), false;
        // There is no message of its own here: the context has to fill in the error when it
        // returns null.
        Object* o = ctx.Resolve(j.get<std::string>(), *shape.query, error);
        return o && set(o);
    }
    case FieldKind::List: {
        if (!j.is_array()) return error = "expected a list, got " + JsonTypeName(j), false;
        // Elements are read into a separate list, so the field keeps its contents until every
        // element is good. Each way out must pass that list on to dropList or takeList exactly
        // once.
        void* list = shape.makeList(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!ReadValue(j[i], *shape.element, shape.item(list, i), ctx, inner)) {
                shape.dropList(list);
                // A number given for "name" in the third element yields "[2]: name: expected a
                // string, got a number".
                return error = "[" + std::to_string(i) + "]: " + inner, false;
            }
        }
        shape.takeList(at, list);
        return true;
    }
    case FieldKind::Record: {
        if (!j.is_object()) return error = "expected an object, got " + JsonTypeName(j), false;
        const std::vector<FieldInfo>& table = shape.record();
        // Walks the keys of the file, not the field table, so a field the file leaves out keeps
        // the value it already had.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            // The search does not stop at a match, so if two table entries share a name the later
            // one is used.
            for (auto& rf : table)
                if (rf.name == it.key()) f = &rf;
            if (!f) return error = "unknown field '" + it.key() + "'", false;
            std::string inner;
            if (!ReadField(*f, at, it.value(), ctx, inner)) return error = it.key() + ": " + inner, false;
        }
        return true;
    }
    }
    // Reached only by a kind without a case, since every case above returns.
    return error = "unsupported field", false;
}

// Picks forms that ReadValue takes back: vectors and rects as lists, a quaternion as four numbers
// and not Euler angles, a layer mask as its raw number. Here too the address must match the shape.
JsonValue WriteValue(const FieldShape& shape, const void* at, FieldWriteContext& ctx) {
    // Widening keeps each float exact: 0.1f is written as 0.10000000149011612, which narrows to
    // the same float when read.
    auto floats = [](std::initializer_list<float> values) {
        JsonValue a = JsonValue::array();
        for (float v : values) a.push_back(static_cast<double>(v));
        return a;
    };
    switch (shape.kind) {
    case FieldKind::Bool: return JsonValue(*static_cast<const bool*>(at));
    // Numbers come through the shape's getter, widened to int64_t or double, because the address
    // alone does not tell how wide the member is.
    case FieldKind::Int: return JsonValue(*shape.get(at).Get<int64_t>());
    case FieldKind::Float: return JsonValue(*shape.get(at).Get<double>());
    case FieldKind::String: return JsonValue(*static_cast<const std::string*>(at));
    case FieldKind::Vector2: {
        auto& v = *static_cast<const Vector2*>(at);
        return floats({v.x, v.y});
    }
    case FieldKind::Vector3: {
        auto& v = *static_cast<const Vector3*>(at);
        return floats({v.x, v.y, v.z});
    }
    case FieldKind::Vector4: {
        auto& v = *static_cast<const Vector4*>(at);
        return floats({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quaternion: {
        auto& v = *static_cast<const Quaternion*>(at);
        return floats({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Color: return JsonValue(static_cast<const Color*>(at)->ToHex());
    case FieldKind::Rect: {
        auto& v = *static_cast<const Rect*>(at);
        return floats({v.x, v.y, v.width, v.height});
    }
    case FieldKind::LayerMask: return JsonValue(static_cast<const LayerMask*>(at)->value);
    case FieldKind::Enum: return WriteEnum(*shape.enumType, *shape.get(at).Get<int64_t>());
    case FieldKind::Event: return WriteEvent(*static_cast<const SceneEvent*>(at), ctx);
    case FieldKind::Reference: {
        Object* o = shape.get(at).Get<Ref<Object>>()->get();
        // Null reads back as an empty reference.
        return o ? JsonValue(ctx.Describe(o)) : JsonValue(nullptr);
    }
    case FieldKind::List: {
        JsonValue a = JsonValue::array();
        // The shape's item accessor takes a non-const list. The elements are only read through it.
        void* list = const_cast<void*>(at);
        for (size_t i = 0, n = shape.size(at); i < n; ++i) a.push_back(WriteValue(*shape.element, shape.item(list, i), ctx));
        return a;
    }
    case FieldKind::Record: {
        JsonValue o = JsonValue::object();
        // Every field is written, including those at their defaults. The ordered JSON type keeps
        // the table's order in the output.
        for (auto& f : shape.record()) o[f.name] = WriteField(f, at, ctx);
        return o;
    }
    }
    return JsonValue();
}

} // namespace engine::fields
