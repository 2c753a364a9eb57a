#pragma once
// Linear RGBA colour with float channels (nominally 0..1), and its 8-bit form Color32.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Mathf.h"
#include "platform/core/Vector4.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // The mainstream engine's yellow is slightly orange, not (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // Index 0 -> r, 1 -> g, 2 -> b, anything else -> a.
    float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    static constexpr Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

    Color32 ToColor32() const;
    static Color FromColor32(const Color32& c);

    // Accepts "#RGB", "#RRGGBB", "#RRGGBBAA" (hex digits in any case) and the names of the
    // statics above in any letter case. On failure returns false and leaves `out` unchanged;
    // the caller, who knows where the text came from, reports it.
    static bool Parse(std::string_view text, Color& out);
    // "#RRGGBBAA", upper-case, channels clamped to 0..1 and rounded to 8 bits.
    std::string ToHex() const;
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Channel-wise product (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, const Color& x) { return x * s; }
constexpr Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
// Approximate, like the vectors.
constexpr bool operator==(const Color& x, const Color& y) { return x.ToVector4() == y.ToVector4(); }
constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

// 8-bit RGBA, as stored in textures and hex strings.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}

    Color ToColor() const { return Color::FromColor32(*this); }
    static Color32 FromColor(const Color& c) { return c.ToColor32(); }
    constexpr std::uint32_t ToRGBA() const {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) |
               std::uint32_t(a);
    }
};

constexpr bool operator==(const Color32& x, const Color32& y) { return x.ToRGBA() == y.ToRGBA(); }
constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

} // namespace engine
