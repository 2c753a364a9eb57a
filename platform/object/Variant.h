#pragma once
// The argument of a call by name: a message, a scheduled call, a button or animation event.
#include <string>
#include <variant>

#include "platform/object/Ref.h"

namespace engine {

struct Variant {
    std::variant<std::monostate, bool, int, float, std::string, Ref<Object>> value;

    Variant() = default;
    Variant(bool v) : value(v) {}
    Variant(int v) : value(v) {}
    Variant(float v) : value(v) {}
    Variant(double v) : value(static_cast<float>(v)) {}
    Variant(std::string v) : value(std::move(v)) {}
    Variant(const char* v) : value(std::string(v)) {}
    Variant(Object* v) : value(Ref<Object>(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    Object* AsObject() const;
};

} // namespace engine
