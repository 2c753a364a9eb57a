// Locale-free parsing of numbers and booleans (from_chars never reads the C locale).
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Format.h"

namespace engine {
namespace {

// A fixed list, since std::isspace would depend on the C locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Only narrows the view: the result points into the caller's text, and blank text gives an empty
// view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Takes one leading sign off; false for a second sign or nothing after it.
bool TakeSign(std::string_view& s, bool& negative) {
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Success also promises a non-empty s, which lets ParseFloating read s[0]. Refusing a second
    // sign matters because from_chars would accept the minus in "+-5".
    return !s.empty() && s[0] != '+' && s[0] != '-';
}

template <typename T> bool ParseFloating(std::string_view text, T& out) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!TakeSign(s, negative)) return false;
    T value{};
    // Keeps from_chars away from words, as it would also accept "inf" and "nan". Here only the
    // full words pass, so "-Infinity" parses and "inf" fails.
    if (!((s[0] >= '0' && s[0] <= '9') || s[0] == '.')) {
        // The words our own formatting writes for the special values.
        if (EqualsIgnoreCase(s, "Infinity"))
            value = std::numeric_limits<T>::infinity();
        else if (EqualsIgnoreCase(s, "NaN"))
            value = std::numeric_limits<T>::quiet_NaN();
        else
            return false;
    } else {
        auto r = std::from_chars(s.data(), s.data() + s.size(), value);
        // The whole text must be used: "1.5f" stops at the f and fails. An out-of-range number
        // still moves ptr past its last character, so it reaches the next test.
        if (r.ptr != s.data() + s.size()) return false;
        if (r.ec == std::errc::result_out_of_range) {
            // Too small reads as zero; too large is an error.
            long double wide = 0;
            // The range error doesn't say which end was passed, so a wider type decides: as a
            // float, "1e-50" becomes 0 and "1e50" fails. If even long double can't hold it, a
            // negative exponent is taken to mean tiny.
            auto w = std::from_chars(s.data(), s.data() + s.size(), wide);
            bool tiny = w.ec == std::errc() ? std::fabs(wide) < 1.0L
                                            : s.find("e-") != std::string_view::npos ||
                                                  s.find("E-") != std::string_view::npos;
            if (!tiny) return false;
            value = 0;
        } else if (r.ec != std::errc()) {
            return false;
        }
    }
    // Written only on success. The sign goes on last, so "-0" gives negative zero.
    out = negative ? -value : value;
    return true;
}

template <typename T> bool ParseInteger(std::string_view text, T& out) {
    std::string_view s = Trim(text);
    // from_chars takes a minus but no plus, so only the plus is removed here. Leaving the minus in
    // lets "-2147483648" parse as an int, though its magnitude alone would not fit.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    }
    T value{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // Turns down leftovers and overflow alike: "3.0" stops at the point, and "2147483648" is out
    // of range for int.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = value;
    return true;
}

} // namespace

bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }
bool TryParseInt(std::string_view text, int& out) { return ParseInteger(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseInteger(text, out); }

// Accepts just the two words, in any case and with blanks around them; "1" or "yes" fails and
// leaves out untouched.
bool TryParseBool(std::string_view text, bool& out) {
    std::string_view s = Trim(text);
    if (EqualsIgnoreCase(s, "true"))
        out = true;
    else if (EqualsIgnoreCase(s, "false"))
        out = false;
    else
        return false;
    return true;
}

} // namespace engine
