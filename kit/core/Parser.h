#pragma once
// Turns configuration text into typed values. Numbers are read without any locale ("." is the only
// decimal separator), booleans as "True"/"False" in any letter case, key codes by their exact
// member name. Convert<T> throws ConversionError for text that does not parse; TryConvert<T> is
// the same without the exception, for readers that fall back to a default.
#include <any>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"
#include "platform/input/KeyCode.h"

namespace Corvane::Helpers {

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Parser {
public:
    // The value boxed as `type`; an empty std::any for a type that is not supported. Text that the
    // type's parser rejects throws ConversionError.
    static std::any ConvertType(const std::type_info& type, std::string_view value);

    template <class T> static T Convert(std::string_view value) {
        std::any boxed = ConvertType(typeid(T), value);
        if (!boxed.has_value())
            throw ConversionError(std::string("Parser: type ") + typeid(T).name() +
                                  " is not supported");
        return std::any_cast<T>(boxed);
    }

    template <class T> static bool TryConvert(std::string_view value, T& out) {
        try {
            out = Convert<T>(value);
            return true;
        } catch (const ConversionError&) {
            return false;
        }
    }

    static engine::Vector2 Convert(std::string_view x, std::string_view y);
    static engine::Vector3 Convert(std::string_view x, std::string_view y, std::string_view z);
    static engine::Vector2 ParseVector2(std::string_view x, std::string_view y);
    static engine::Vector3 ParseVector3(std::string_view x, std::string_view y, std::string_view z);
    static engine::Vector4 ParseVector4(std::string_view x, std::string_view y, std::string_view z,
                                        std::string_view w);
    static engine::Quaternion ParseQuaternion(std::string_view x, std::string_view y,
                                              std::string_view z, std::string_view w);
    // HTML notation ("#RGB", "#RRGGBB", "#RRGGBBAA") or a colour name; anything else is
    // transparent black, never an error.
    static engine::Color ParseColor(std::string_view color);
};

} // namespace Corvane::Helpers
