#pragma once
// A reflected field's value as one of the engine's own value types: what the animation property
// tracks write, what the QA runner and the player actions read, and what the scene codecs turn
// into text and back. Enums and LayerMasks travel as numbers; lists, records and events have no
// single value and read as none.
#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"
#include "platform/object/Ref.h"

namespace engine {

struct FieldValue {
    std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Vector3, Vector4,
                 Quaternion, Color, Rect, Ref<Object>>
        value;

    FieldValue() = default;
    FieldValue(bool v) : value(v) {}
    FieldValue(int v) : value(static_cast<int64_t>(v)) {}
    FieldValue(int64_t v) : value(v) {}
    FieldValue(double v) : value(v) {}
    FieldValue(float v) : value(static_cast<double>(v)) {}
    FieldValue(std::string v) : value(std::move(v)) {}
    FieldValue(const char* v) : value(std::string(v)) {}
    FieldValue(Vector2 v) : value(v) {}
    FieldValue(Vector3 v) : value(v) {}
    FieldValue(Vector4 v) : value(v) {}
    FieldValue(Quaternion v) : value(v) {}
    FieldValue(Color v) : value(v) {}
    FieldValue(Rect v) : value(v) {}
    FieldValue(Object* v) : value(Ref<Object>(v)) {}

    bool IsNone() const { return std::holds_alternative<std::monostate>(value); }
    template <class T> const T* Get() const { return std::get_if<T>(&value); }
    // A number of any kind (bool as 0/1); false when the value is not a number.
    bool AsNumber(double& out) const;
    // A readable text: numbers as the shortest text that reads back, vectors as "(x, y, z)",
    // colours as "#RRGGBBAA", objects by name.
    std::string ToText() const;
};

} // namespace engine
