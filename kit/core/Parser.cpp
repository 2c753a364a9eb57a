/*
 * Picks a parser by comparing the requested type with a fixed list and boxes the result, which the
 * Convert template in the header unboxes. Integers share one template, vector and quaternion parts
 * go through component(), and both report bad text through fail(), which throws. Colours differ:
 * unreadable text becomes a zero colour.
 */
#include "kit/core/Parser.h"

#include <charconv>
#include <limits>

#include "platform/core/Format.h"

namespace Corvane::Helpers {
namespace {

// Because this never returns, callers need no return statement or fallback value after it.
[[noreturn]] void fail(std::string_view value, const char* what) {
    throw ConversionError("Parser: '" + std::string(value) + "' is not a valid " + what);
}

template <class I> I parseInteger(std::string_view value, const char* what) {
    std::string_view s = value;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars accepts a minus sign but no plus, so a single plus is dropped first: "+7" gives
    // 7, while "++7" still fails.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    I out{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer check rejects "12a", where from_chars stops at the letter and reports no
    // error. The error code covers text without digits and values out of range, such as 300 for a
    // byte.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) fail(value, what);
    return out;
}

float component(std::string_view text) {
    float v = 0;
    if (!engine::TryParseFloat(text, v)) fail(text, "float");
    return v;
}

} // namespace

// Each branch must box exactly the type it tested for. Otherwise the any_cast in Convert throws
// std::bad_any_cast, which TryConvert does not catch.
std::any Parser::ConvertType(const std::type_info& type, std::string_view value) {
    if (type == typeid(int32_t)) return parseInteger<int32_t>(value, "32-bit integer");
    if (type == typeid(uint32_t)) return parseInteger<uint32_t>(value, "unsigned 32-bit integer");
    if (type == typeid(int64_t)) return parseInteger<int64_t>(value, "64-bit integer");
    if (type == typeid(uint64_t)) return parseInteger<uint64_t>(value, "unsigned 64-bit integer");
    if (type == typeid(float)) {
        float v = 0;
        if (!engine::TryParseFloat(value, v)) fail(value, "float");
        return v;
    }
    if (type == typeid(double)) {
        double v = 0;
        if (!engine::TryParseDouble(value, v)) fail(value, "double");
        return v;
    }
    if (type == typeid(bool)) {
        bool v = false;
        if (!engine::TryParseBool(value, v)) fail(value, "boolean");
        return v;
    }
    if (type == typeid(char)) {
        // Nothing is trimmed here, so a single space is a valid character. The size counts bytes,
        // so a character that takes several bytes in UTF-8 is rejected.
        if (value.size() != 1) fail(value, "character");
        return value[0];
    }
    if (type == typeid(int16_t)) return parseInteger<int16_t>(value, "16-bit integer");
    if (type == typeid(uint8_t)) return parseInteger<uint8_t>(value, "byte");
    // Unreadable colour text does not throw, so TryConvert returns true for it and overwrites the
    // caller's value.
    if (type == typeid(engine::Color)) return ParseColor(value);
    if (type == typeid(engine::KeyCode)) {
        auto key = engine::KeyCodeFromName(value);
        if (!key) fail(value, "key code");
        return *key;
    }
    return {};
}

engine::Vector2 Parser::Convert(std::string_view x, std::string_view y) { return ParseVector2(x, y); }

engine::Vector3 Parser::Convert(std::string_view x, std::string_view y, std::string_view z) {
    return ParseVector3(x, y, z);
}

engine::Vector2 Parser::ParseVector2(std::string_view x, std::string_view y) {
    // Braces evaluate from left to right, so with two bad parts the error names x.
    return {component(x), component(y)};
}

engine::Vector3 Parser::ParseVector3(std::string_view x, std::string_view y, std::string_view z) {
    return {component(x), component(y), component(z)};
}

engine::Vector4 Parser::ParseVector4(std::string_view x, std::string_view y, std::string_view z,
                                     std::string_view w) {
    return {component(x), component(y), component(z), component(w)};
}

engine::Quaternion Parser::ParseQuaternion(std::string_view x, std::string_view y,
                                           std::string_view z, std::string_view w) {
    return {component(x), component(y), component(z), component(w)};
}

engine::Color Parser::ParseColor(std::string_view color) {
    engine::Color c;
    if (engine::Color::Parse(color, c)) return c;
    return {0, 0, 0, 0};
}

} // namespace Corvane::Helpers
