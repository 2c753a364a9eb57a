#pragma once
// Culture-independent number text. Nothing here reads the C locale: "." is always the decimal
// separator and "," the thousands separator.
//
// Default float/double text is the shortest that reads back to the same value. It is positional
// for decimal exponents -4 .. 14 ("50", "37.5", "0.0001", "100000000000000") and scientific
// outside that, mainstream style with a two-digit minimum exponent ("1E+15", "1E-05",
// "1.5E+20"). Negative zero prints as "0"; infinities and NaN as "Infinity", "-Infinity", "NaN".
//
// Format strings follow the .NET conventions game code is written against:
//   standard: "F<n>" fixed, "N<n>" fixed with thousands separators, "P<n>" percent ("12.5%",
//             no space), "D<n>" integer zero-padded to n digits, "X<n>"/"x<n>" hexadecimal,
//             "E<n>" scientific ("1.234500E+003"), "G<n>" n significant digits, "G"/"R"/"" the
//             shortest text. F, N, P, E default to 2 (E to 6) decimals.
//   custom:   "0" required digit, "#" optional digit, "." decimal point, "," thousands separator
//             (between digit placeholders) or divide by 1000 (right before the point or the end),
//             "%" times 100, '...' / "..." / \c literals, ";" sections positive;negative;zero.
//             Other characters are copied. Scientific "E0" is not supported in custom patterns.
// Every rounding to a number of decimals is half away from zero on the exact binary value of the
// argument: 3.25 with one decimal is "3.3", 2.675 (really 2.67499999...) with two is "2.67".
// A value that rounds to zero prints without a minus sign. An unusable format string logs a
// warning and falls back to the shortest text.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine {

// Fixed-point text with `decimals` digits after the point (clamped to 0..100).
std::string FormatFixed(double value, int decimals);

std::string ToString(float value);
std::string ToString(double value);
std::string ToString(bool value); // "True" / "False"
// A string literal would otherwise convert to bool and print "True".
std::string ToString(const char*) = delete;
std::string ToString(int value);
std::string ToString(long value);
std::string ToString(long long value);
std::string ToString(unsigned value);
std::string ToString(unsigned long value);
std::string ToString(unsigned long long value);

// Numbers with a format string (see above). The float overload differs from the double one only
// for the shortest text, which is the shortest that reads back as a float ("0.1", not
// "0.100000001490116").
std::string ToString(double value, std::string_view format);
std::string ToString(float value, std::string_view format);
// bits is the width of the caller's integer type: "X" prints negative values in two's complement
// of that width (-1 as an int is "FFFFFFFF").
std::string ToString(long long value, std::string_view format, int bits = 64);
std::string ToString(unsigned long long value, std::string_view format);
inline std::string ToString(int value, std::string_view format) {
    return ToString(static_cast<long long>(value), format, 32);
}
inline std::string ToString(long value, std::string_view format) {
    return ToString(static_cast<long long>(value), format, int(sizeof(long) * 8));
}
inline std::string ToString(unsigned value, std::string_view format) {
    return ToString(static_cast<unsigned long long>(value), format);
}
inline std::string ToString(unsigned long value, std::string_view format) {
    return ToString(static_cast<unsigned long long>(value), format);
}

// Engine value types, mainstream style: "(1.00, 2.00, 3.00)" with "F2" per component for
// vectors, "F5" for quaternions, "RGBA(1.000, 0.500, 0.000, 1.000)" with "F3" for colours.
// A non-empty format replaces the per-component format.
std::string ToString(const Vector2& v, std::string_view format = {});
std::string ToString(const Vector3& v, std::string_view format = {});
std::string ToString(const Vector4& v, std::string_view format = {});
std::string ToString(const Quaternion& q, std::string_view format = {});
std::string ToString(const Color& c, std::string_view format = {});

// Parsing. The whole text must be the value; leading and trailing white space is allowed.
// Numbers: optional sign, digits with an optional "." part and exponent, or "Infinity" /
// "-Infinity" / "NaN" (any case). No thousands separators, no locale. A value too large for the
// type is rejected; one too small to represent reads as zero. Bool: "true" / "false" in any case.
// On failure `out` is left as it was and false is returned; callers log with their context.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
bool TryParseBool(std::string_view text, bool& out);

// One argument of Format, captured by kind with its value.
class FormatArg {
public:
    FormatArg(std::string_view s) : kind_(Kind::String), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), text_(s) {}
    FormatArg(const char* s) : kind_(Kind::String), text_(s ? s : "") {}
    FormatArg(bool b) : kind_(Kind::Bool), u_(b) {}
    FormatArg(char c) : kind_(Kind::String), text_(1, c) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArg(T v)
        : kind_(Kind::Int), i_(v), bits_(sizeof(T) * 8) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : kind_(Kind::UInt), u_(v), bits_(sizeof(T) * 8) {}
    FormatArg(float f) : kind_(Kind::Float), d_(f) {}
    FormatArg(double d) : kind_(Kind::Double), d_(d) {}
    FormatArg(const Vector2& v) : kind_(Kind::Vector2), vec_(v.x, v.y, 0, 0) {}
    FormatArg(const Vector3& v) : kind_(Kind::Vector3), vec_(v, 0) {}
    FormatArg(const Vector4& v) : kind_(Kind::Vector4), vec_(v) {}
    FormatArg(const Quaternion& q) : kind_(Kind::Quaternion), vec_(q.x, q.y, q.z, q.w) {}
    FormatArg(const Color& c) : kind_(Kind::Color), vec_(c.r, c.g, c.b, c.a) {}
    // Anything else with a ToString(const T&) found by argument-dependent lookup; its format
    // specifier is ignored.
    template <typename T>
    requires(!std::is_arithmetic_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
             requires(const T& t) {
                 { ToString(t) } -> std::convertible_to<std::string>;
             }) FormatArg(const T& value)
        : kind_(Kind::String), text_(ToString(value)) {}

    // The argument as text with an optional format specifier.
    std::string Render(std::string_view format) const;

private:
    enum class Kind {
        String,
        Bool,
        Int,
        UInt,
        Float,
        Double,
        Vector2,
        Vector3,
        Vector4,
        Quaternion,
        Color
    };

    Kind kind_;
    long long i_ = 0;
    unsigned long long u_ = 0;
    int bits_ = 64; // width of the integer type, for "X" of negative values
    double d_ = 0;
    Vector4 vec_;
    std::string text_;
};

// Composite formatting, .NET style: "{0}", "{1:F2}", "{0,5}" (right-aligned in 5 columns),
// "{0,-5}" (left-aligned), "{{" and "}}" for literal braces. A placeholder whose index has no
// argument is left in the text as written, and a malformed pattern is copied from the fault
// on; both log a warning naming the pattern.
std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args);

template <typename... Args> std::string Format(std::string_view pattern, const Args&... args) {
    return FormatArgs(pattern, std::vector<FormatArg>{FormatArg(args)...});
}

} // namespace engine
