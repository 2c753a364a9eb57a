/*
 * Checks an untyped FieldValue before a field setter stores it. Each converter returns true with
 * its result in out, or false with a message in error and out left as it was, so a rejected value
 * never half-changes a field. WrongKind returns false so that a converter can fail in one
 * statement.
 */
#include "platform/object/FieldTraits.h"

#include <cmath>

namespace engine::fields {

bool WrongKind(const char* wanted, std::string& error) {
    error = std::string("expected ") + wanted;
    return false;
}

bool ToWhole(const FieldValue& v, int64_t& out, std::string& error) {
    if (auto* i = v.Get<int64_t>()) return out = *i, true;
    if (auto* d = v.Get<double>()) {
        // The bound keeps the cast below the int64_t limit of about 9.223e18. So 3.0 becomes 3,
        // while 2.5, NaN and 1e19 are refused.
        if (std::isfinite(*d) && *d == std::trunc(*d) && std::fabs(*d) < 9.2e18)
            return out = static_cast<int64_t>(*d), true;
        return WrongKind("a whole number", error);
    }
    return WrongKind("a whole number", error);
}

bool ToNumber(const FieldValue& v, double& out, std::string& error) {
    if (auto* d = v.Get<double>()) {
        if (!std::isfinite(*d)) return WrongKind("a finite number", error);
        return out = *d, true;
    }
    if (auto* i = v.Get<int64_t>()) return out = static_cast<double>(*i), true;
    return WrongKind("a number", error);
}

bool ToString(const FieldValue& v, std::string& out, std::string& error) {
    const std::string* s = v.Get<std::string>();
    if (!s) return WrongKind("a string", error);
    out = *s;
    return true;
}

bool ToObject(const FieldValue& v, const TypeQuery& query, Object*& out, std::string& error) {
    // A value of none clears the reference, and so does a Ref that holds null, which skips the
    // type test below.
    if (v.IsNone()) return out = nullptr, true;
    const Ref<Object>* r = v.Get<Ref<Object>>();
    if (!r) return WrongKind("an object", error);
    Object* o = r->get();
    if (o && !query.accepts(o)) return error = "the object is not of the field's type", false;
    out = o;
    return true;
}

bool CheckEnum(const std::type_info& type, int64_t value, std::string& error) {
    const EnumRegistry::Table* table = EnumRegistry::Find(type);
    // An enum without a registered table accepts any number.
    if (!table) return true;
    for (auto& [n, v] : table->members)
        if (v == value) return true;
    return error = "value " + std::to_string(value) + " is not a member of " + table->typeName, false;
}

} // namespace engine::fields
