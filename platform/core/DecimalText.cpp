/*
 * Takes a number's decimal digits from std::to_chars, then rounds them and cuts them into integer
 * and fraction parts as text. The makers set sign, digits and point, and nonzero values pass
 * through Normalize, which leaves no zeros at either end. Rounding relies on that form and
 * restores it, and the functions that return digits fill in the zeros that are not stored. The
 * sign is carried along even for zero, so callers decide whether to show it.
 */
#include "platform/core/DecimalText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// Digits and exponent out of to_chars' scientific text "d.ddde+XX".
DecimalText FromScientific(std::string_view text, bool negative) {
    DecimalText d;
    d.negative = negative;
    size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    // from_chars accepts a minus but not a plus; with the plus left in, exponent would stay 0.
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    // Scientific text has one digit before its point: "3.25e+00" gives digits 325 and point 1.
    d.point = exponent + 1;
    d.Normalize();
    return d;
}

} // namespace

DecimalText DecimalText::Exact(double value) {
    DecimalText d;
    d.negative = std::signbit(value);
    double a = std::fabs(value);
    // Infinity and NaN come back without digits, just like zero, so callers must test for them
    // first.
    if (a == 0.0 || !std::isfinite(a)) return d;
    // a = m * 2^(e - 53) with m a 53-bit integer; 2^-k needs exactly k digits after the point.
    int e = 0;
    std::frexp(a, &e);
    // 3.25 has e = 2, so 51 places are requested; Normalize removes the surplus zeros.
    int fraction = e >= 53 ? 0 : 53 - e;
    // The largest double has 309 digits before the point, so 330 covers them and the point itself.
    std::string buf(static_cast<size_t>(fraction) + 330, '\0');
    auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, fraction);
    std::string_view text(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
    size_t dot = text.find('.');
    std::string_view ip = text.substr(0, dot);
    d.digits.assign(ip);
    if (dot != std::string_view::npos) d.digits.append(text.substr(dot + 1));
    // 0.25 arrives as digits 025 with point 1; Normalize makes that 25 with point 0.
    d.point = static_cast<int>(ip.size());
    d.Normalize();
    return d;
}

DecimalText DecimalText::Shortest(double value) {
    if (value == 0.0 || !std::isfinite(value)) return DecimalText{std::signbit(value), {}, 0};
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)),
                          std::signbit(value));
}

// Separate from the double version because the shortest digits depend on the type: 0.1f needs only
// the digit 1, but widened to double it would need 10000000149011612.
DecimalText DecimalText::Shortest(float value) {
    if (value == 0.0f || !std::isfinite(value)) return DecimalText{std::signbit(value), {}, 0};
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    return FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)),
                          std::signbit(value));
}

DecimalText DecimalText::FromInteger(unsigned long long magnitude, bool negative) {
    DecimalText d;
    d.negative = negative;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    d.digits.assign(buf, r.ptr);
    d.point = static_cast<int>(d.digits.size());
    d.Normalize();
    return d;
}

void DecimalText::Normalize() {
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        digits.clear();
        point = 0;
        return;
    }
    size_t last = digits.find_last_not_of('0');
    // Only the leading zeros removed here move the point; 1200 keeps point 4 with digits 12.
    digits = digits.substr(first, last - first + 1);
    point -= static_cast<int>(first);
}

// keep is the number of leading digits that stay. 9.96 to one decimal has digits 996 and keep 2:
// the dropped 6 rounds up, both nines become 0, and the inserted 1 gives 100 with point 2, which
// Normalize shortens to 1, that is 10.
void DecimalText::RoundAtIndex(int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
    if (keep < 0) {
        // Even the first kept position lies before the first digit: far below one half.
        digits.clear();
        point = 0;
        return;
    }
    // On exact digits, "half away from zero" is just: the first dropped digit is 5 or more.
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
            digits[static_cast<size_t>(i--)] = '0';
        // Also reached with keep 0: 0.75 to no decimals keeps nothing, and the inserted 1 is the
        // whole result.
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        } else {
            ++digits[static_cast<size_t>(i)];
        }
    }
    Normalize();
}

void DecimalText::RoundToDecimals(int decimals) { RoundAtIndex(point + decimals); }

void DecimalText::RoundToSignificant(int count) { RoundAtIndex(count); }

std::string DecimalText::IntegerDigits(int minDigits) const {
    std::string s;
    if (point > 0) {
        auto n = static_cast<size_t>(point);
        s = digits.substr(0, n);
        if (s.size() < n) s.append(n - s.size(), '0');
    }
    if (static_cast<int>(s.size()) < minDigits)
        s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

std::string DecimalText::FractionDigits(int count) const {
    std::string s;
    for (int k = 0; k < count; ++k) {
        // A negative index falls in the zeros between the point and the first digit: 0.005 has
        // point -2, so k = 2 is the first to reach the 5.
        int i = point + k;
        s += (i >= 0 && i < static_cast<int>(digits.size())) ? digits[static_cast<size_t>(i)] : '0';
    }
    return s;
}

int DecimalText::FractionLength() const {
    int n = static_cast<int>(digits.size()) - point;
    return n > 0 ? n : 0;
}

std::string GroupThousands(const std::string& integerDigits) {
    std::string out;
    size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in front of a digit when the digits from it to the end are a multiple of
        // three: in 1234567 at i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += integerDigits[i];
    }
    return out;
}

} // namespace engine
