/*
 * Turns numbers, vectors and colours into text, with an optional format string. A number to be
 * formatted is wrapped in a Number that remembers its original type, and FormatNumber picks the
 * way: no format gives the shortest text, a letter with an optional precision selects a renderer,
 * and anything else is a custom pattern. The fixed, scientific and custom renderers round first
 * and ask for the sign afterwards, so a value that rounds to zero loses its minus. FormatFixed
 * bypasses that choice and keeps recent answers per thread.
 */
#include "platform/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/DecimalText.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// A number to format, integer or floating, with the type it came in as.
struct Number {
    enum class Type { Float, Double, Integer };
    Type type = Type::Double;
    double value = 0;                 // Float (held exactly) and Double
    unsigned long long magnitude = 0; // Integer
    bool negative = false;            // Integer
    int bits = 64;                    // Integer: width of the caller's type

    bool IsFinite() const { return type == Type::Integer || std::isfinite(value); }
    DecimalText Exact() const {
        return type == Type::Integer ? DecimalText::FromInteger(magnitude, negative)
                                     : DecimalText::Exact(value);
    }
    DecimalText ShortestDigits() const {
        if (type == Type::Integer) return DecimalText::FromInteger(magnitude, negative);
        // The cast back is exact because the value came from a float, and it selects the float
        // overload: 0.1f gives 0.1 and not the longer digits of its double value.
        if (type == Type::Float) return DecimalText::Shortest(static_cast<float>(value));
        return DecimalText::Shortest(value);
    }
    // Integral value for "D" and "X"; false for fractions and values out of 64-bit range.
    bool AsInteger(unsigned long long& mag, bool& neg) const {
        if (type == Type::Integer) {
            mag = magnitude, neg = negative;
            return true;
        }
        // The range test protects the cast below, which is undefined for a double too large for
        // the target type. It refuses -2^63 as well, since only the magnitude is compared.
        if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) >= 0x1p63)
            return false;
        neg = value < 0;
        mag = static_cast<unsigned long long>(std::fabs(value));
        return true;
    }
};

// Meant for NaN and the infinities only. NaN is tested first, because it compares false with 0 and
// would otherwise come out as "Infinity".
std::string SpecialText(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

std::string SignText(const DecimalText& d) { return d.negative && !d.IsZero() ? "-" : ""; }

// The padding goes between sign and digits: -7 with two digits gives E-07.
std::string ExponentText(int exponent, char letter, int minDigits) {
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return std::string(1, letter) + (exponent < 0 ? "-" : "+") + digits;
}

// d is a copy, so rounding leaves the caller's digits alone. 1234.5 with two decimals and grouping
// gives 1,234.50; IntegerDigits(1) supplies the 0 in 0.50.
std::string RenderFixed(DecimalText d, int decimals, bool group) {
    d.RoundToDecimals(decimals);
    std::string ip = d.IntegerDigits(1);
    if (group) ip = GroupThousands(ip);
    std::string s = SignText(d) + ip;
    if (decimals > 0) s += "." + d.FractionDigits(decimals);
    return s;
}

// All significant digits, positional when the exponent is in (-5, limit), else scientific with
// a two-digit minimum exponent.
std::string RenderGeneral(const DecimalText& d, int limit, char letter) {
    // Zero has no digits, and d.digits[0] below needs one.
    if (d.IsZero()) return "0";
    int exponent = d.Exponent();
    std::string s = SignText(d);
    // 0.0001 has exponent -4 and stays positional; 0.00001 has -5 and becomes 1E-05.
    if (exponent > -5 && exponent < limit) {
        s += d.IntegerDigits(1);
        int frac = d.FractionLength();
        if (frac > 0) s += "." + d.FractionDigits(frac);
        return s;
    }
    s += d.digits[0];
    if (d.digits.size() > 1) s += "." + d.digits.substr(1);
    return s + ExponentText(exponent, letter, 2);
}

// "E<n>": one digit, the point, n digits, and an exponent of at least three digits.
std::string RenderScientific(DecimalText d, int decimals, char letter) {
    // The + 1 is the digit before the point. The exponent must be read after this rounding, which
    // can raise it: 9996 with two decimals goes from exponent 3 to 4 and prints as 1.00E+004.
    d.RoundToSignificant(decimals + 1);
    int exponent = d.IsZero() ? 0 : d.Exponent();
    std::string digits = d.digits;
    // Rounding strips trailing zeros and leaves zero with no digits, so pad to the full count
    // before digits[0] is read.
    digits.resize(static_cast<size_t>(decimals) + 1, '0');
    std::string s = SignText(d) + digits[0];
    if (decimals > 0) s += "." + digits.substr(1);
    return s + ExponentText(exponent, letter, 3);
}

std::string RenderHex(unsigned long long mag, bool neg, int bits, int minDigits, bool upper) {
    unsigned long long v = mag;
    if (neg) {
        v = ~mag + 1ull; // two's complement
        // Cuts the value to the width of the caller's type: -1 with 32 bits gives FFFFFFFF. A
        // shift by 64 would be undefined, hence the test.
        if (bits < 64) v &= (1ull << bits) - 1ull;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    if (upper)
        for (char& c : s)
            c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    // minDigits is -1 when no precision was given. The size is cast to int so that -1 compares as
    // less and nothing is padded.
    if (static_cast<int>(s.size()) < minDigits)
        s.insert(0, static_cast<size_t>(minDigits) - s.size(), '0');
    return s;
}

std::string ShortestText(const Number& n) {
    if (!n.IsFinite()) return SpecialText(n.value);
    // With 15 as the limit, 1e14 is written out in full and 1e15 becomes 1E+15.
    return RenderGeneral(n.ShortestDigits(), 15, 'E');
}

// A standard format is one letter and an optional precision of up to 9 digits; anything else is
// a custom pattern.
bool ParseStandard(std::string_view f, char& letter, int& precision) {
    // Ten characters are the letter and nine digits, so the precision stays within 999999999 and
    // fits an int.
    if (f.empty() || f.size() > 10) return false;
    char c = f[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 means that no precision was given, which FormatNumber tells apart from an explicit 0: F
    // gives two decimals, F0 none.
    precision = -1;
    if (f.size() > 1) {
        int p = 0;
        for (char d : f.substr(1)) {
            if (d < '0' || d > '9') return false;
            p = p * 10 + (d - '0');
        }
        precision = p;
    }
    letter = c;
    return true;
}

std::string FormatCustom(const Number& n, std::string_view pattern);

std::string FormatNumber(const Number& n, std::string_view format) {
    if (format.empty()) return ShortestText(n);
    // DecimalText::Exact has no digits for infinity and NaN, so past this point they would print
    // as zero.
    if (!n.IsFinite()) return SpecialText(n.value);
    char letter = 0;
    int precision = -1;
    if (!ParseStandard(format, letter, precision)) return FormatCustom(n, format);
    // Decimals past 100 only add zeros nobody reads; the clamp bounds the work.
    int p = precision > 100 ? 100 : precision;
    switch (letter) {
    case 'F':
    case 'f':
        return RenderFixed(n.Exact(), p < 0 ? 2 : p, false);
    case 'N':
    case 'n':
        return RenderFixed(n.Exact(), p < 0 ? 2 : p, true);
    case 'P':
    case 'p': {
        // Shifting the point multiplies by 100 without rounding: 0.125 becomes 12.5 and prints as
        // 12.50%.
        DecimalText d = n.Exact();
        d.Shift(2);
        return RenderFixed(d, p < 0 ? 2 : p, true) + "%";
    }
    case 'E':
    case 'e':
        return RenderScientific(n.Exact(), p < 0 ? 6 : p, letter);
    case 'G':
    case 'g': {
        // G and G0 both give the shortest text. Otherwise p is also the exponent limit: 1234.5
        // with G3 rounds to 1230, whose exponent 3 is not below 3, so it prints as 1.23E+03.
        if (p <= 0) return ShortestText(n);
        DecimalText d = n.Exact();
        d.RoundToSignificant(p);
        return RenderGeneral(d, p, letter == 'g' ? 'e' : 'E');
    }
    case 'R':
    case 'r':
        return ShortestText(n);
    case 'D':
    case 'd':
    case 'X':
    case 'x': {
        unsigned long long mag = 0;
        bool neg = false;
        // A double such as 5.0 is accepted, 5.5 is not. A refused value is still printed, in its
        // shortest form, after the warning.
        if (!n.AsInteger(mag, neg)) {
            Log::Warning("Format \"" + std::string(format) + "\" needs an integer, got " +
                         ShortestText(n));
            return ShortestText(n);
        }
        if (letter == 'X' || letter == 'x') return RenderHex(mag, neg, n.bits, p, letter == 'X');
        DecimalText d = DecimalText::FromInteger(mag, neg);
        // Here the precision is a minimum number of digits, not counting the sign: -5 with D3
        // gives -005.
        return SignText(d) + d.IntegerDigits(p < 1 ? 1 : p);
    }
    // ParseStandard accepts any letter, so a pattern of one unknown letter ends here and is not
    // printed as literal text.
    default:
        Log::Warning("Unknown number format \"" + std::string(format) + "\"");
        return ShortestText(n);
    }
}

// ---- custom patterns ("0.00", "#,##0", "0.0#;(0.0#);-") ----

struct Token {
    // Percent and Literal carry the text they print; the other kinds leave text empty, since
    // RenderSection writes digits, point and commas from the number.
    enum class Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string text;
};

std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    bool seenPoint = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        switch (c) {
        case '0':
            tokens.push_back({Token::Kind::Zero, {}});
            break;
        case '#':
            tokens.push_back({Token::Kind::Hash, {}});
            break;
        case '.':
            // Only the first point counts; later ones are dropped.
            if (!seenPoint) tokens.push_back({Token::Kind::Point, {}});
            seenPoint = true;
            break;
        case ',':
            tokens.push_back({Token::Kind::Comma, {}});
            break;
        case '%':
            tokens.push_back({Token::Kind::Percent, "%"});
            break;
        case '\\':
            // The ++i takes the next character as plain text, so \0 prints a 0 and is no
            // placeholder. A backslash at the very end is dropped.
            if (i + 1 < pattern.size()) tokens.push_back({Token::Kind::Literal, {pattern[++i]}});
            break;
        case '\'':
        case '"': {
            size_t end = pattern.find(c, i + 1);
            // Without a closing quote, the rest of the section is literal.
            if (end == std::string_view::npos) end = pattern.size();
            tokens.push_back(
                {Token::Kind::Literal, std::string(pattern.substr(i + 1, end - i - 1))});
            // Stops on the closing quote; the loop's own ++i then steps past it.
            i = end;
            break;
        }
        default:
            tokens.push_back({Token::Kind::Literal, {c}});
            break;
        }
    }
    return tokens;
}

// Returns one to three views into pattern, cut at semicolons. Quotes and backslashes are followed
// as in Tokenize, so a semicolon inside them is no cut. After two cuts a further semicolon stays
// in the third section as text.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(pattern.substr(start));
    return sections;
}

bool IsDigitToken(const Token& t) {
    return t.kind == Token::Kind::Zero || t.kind == Token::Kind::Hash;
}

// One section; `d` is scaled and rounded here. `rounded` reports the value after rounding, so
// the caller can switch to a zero section.
std::string RenderSection(DecimalText d, std::string_view section, bool withSign,
                          DecimalText* rounded) {
    // Works in three stages: count the placeholders, scale and round the digits to fit those
    // counts, then walk the tokens again and write the text.
    std::vector<Token> tokens = Tokenize(section);
    // Without a point this stays one past the last token, so all placeholders count as integer
    // ones.
    size_t pointIndex = tokens.size();
    for (size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Kind::Point) pointIndex = i;

    // firstZero is the position of the first 0 among the integer placeholders, lastFracZero that
    // of the last 0 in the fraction, and -1 means none. They mark the digits that must show even
    // when zero: "#,##0" has intCount 4 and firstZero 3, so at least one integer digit.
    int intCount = 0, firstZero = -1, fracCount = 0, lastFracZero = -1, percents = 0, scale = 0;
    bool group = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Kind::Percent) ++percents;
        if (i < pointIndex) {
            if (IsDigitToken(t)) {
                if (t.kind == Token::Kind::Zero && firstZero < 0) firstZero = intCount;
                ++intCount;
            } else if (t.kind == Token::Kind::Comma && intCount > 0) {
                bool digitAfter = false;
                for (size_t j = i + 1; j < pointIndex; ++j)
                    digitAfter |= IsDigitToken(tokens[j]);
                // Between digits it groups; trailing (before the point) it divides by 1000.
                if (digitAfter)
                    group = true;
                else
                    ++scale;
            }
        } else if (IsDigitToken(t)) {
            if (t.kind == Token::Kind::Zero) lastFracZero = fracCount;
            ++fracCount;
        }
    }

    // Each percent sign multiplies by 100 and each trailing comma divides by 1000: 2500000 with
    // "0,,.0" shifts by -6 and gives 2.5. This has to precede the rounding, which counts decimals
    // of the scaled value.
    d.Shift(2 * percents - 3 * scale);
    d.RoundToDecimals(fracCount);
    if (rounded) *rounded = d;
    // Without a 0 before the point a value below one has no integer digits: 0.5 gives .5 with
    // "#.0" but 0.5 with "0.0".
    std::string intDigits = d.IntegerDigits(firstZero < 0 ? 0 : intCount - firstZero);
    std::string fracDigits = d.FractionDigits(fracCount);
    int shown = fracCount;
    // Trailing zeros are cut only where a # stands: with "0.0#", 1.5 has the digits 50 and shows
    // 1.5, while 1 still shows 1.0.
    while (shown > lastFracZero + 1 && fracDigits[static_cast<size_t>(shown) - 1] == '0')
        --shown;

    const int len = static_cast<int>(intDigits.size());
    std::string out = withSign ? SignText(d) : "";
    // j counts from the left of intDigits. A comma follows a digit when the number of digits to
    // its right is a multiple of three, so 1234567 gets one after the 1 and one after the 4,
    // wherever literals stand between the placeholders.
    auto emitDigit = [&](int j) {
        out += intDigits[static_cast<size_t>(j)];
        int fromRight = len - 1 - j;
        if (group && fromRight > 0 && fromRight % 3 == 0) out += ',';
    };
    auto emitAll = [&] {
        for (int j = 0; j < len; ++j)
            emitDigit(j);
    };
    int intSeen = 0, fracSeen = 0;
    const int extra = len - intCount; // digits beyond the placeholders go to the first one
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (i == pointIndex) {
            // A section such as ".00" has no integer placeholder to carry these digits, so they go
            // just before the point: 12.5 gives 12.50.
            if (intCount == 0) emitAll();
            // The point disappears along with the last fraction digit: 3 with "0.##" gives 3.
            if (shown > 0) out += '.';
            continue;
        }
        if (IsDigitToken(t)) {
            if (i < pointIndex) {
                // The first placeholder also takes the digits that have none of their own: 1234
                // with "00" has extra 2, so it writes 1, 2 and 3, and the second writes 4. With
                // too few digits extra is negative and the leading placeholders write nothing: 5
                // with "###" has extra -2, so only the third writes.
                int k = intSeen++;
                if (k == 0)
                    for (int j = 0; j < extra; ++j)
                        emitDigit(j);
                if (k + extra >= 0) emitDigit(k + extra);
            } else {
                int k = fracSeen++;
                if (k < shown) out += fracDigits[static_cast<size_t>(k)];
            }
            continue;
        }
        // Grouping and scaling were settled in the counting pass; a comma is printed as itself
        // only when quoted or escaped.
        if (t.kind == Token::Kind::Comma) continue;
        out += t.text;
    }
    return out;
}

std::string FormatCustom(const Number& n, std::string_view pattern) {
    std::vector<std::string_view> sections = SplitSections(pattern);
    DecimalText d = n.Exact();
    // Negative zero counts as not negative and uses the first section.
    bool negative = d.negative && !d.IsZero();
    DecimalText rounded;
    std::string out;
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        // The negative section writes its own sign (or brackets).
        DecimalText magnitude = d;
        magnitude.negative = false;
        out = RenderSection(magnitude, sections[1], false, &rounded);
    } else {
        // Without a negative section, or with an empty one, the first section is used and the
        // minus is put in front of it.
        out = RenderSection(d, sections[0], true, &rounded);
    }
    // Tests the rounded value, so the text made above may be replaced: -0.001 with "0.0;(0.0);-"
    // first gives (0.0) and ends as the dash.
    if (rounded.IsZero() && sections.size() >= 3 && !sections[2].empty())
        out = RenderSection(DecimalText{}, sections[2], false, nullptr);
    return out;
}

Number FromDouble(double v) { return Number{Number::Type::Double, v, 0, false, 64}; }
Number FromFloat(float v) { return Number{Number::Type::Float, v, 0, false, 32}; }
Number FromSigned(long long v, int bits) {
    // Negated as unsigned, because -v would overflow for the smallest long long.
    unsigned long long mag =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    return Number{Number::Type::Integer, 0, mag, v < 0, bits};
}
Number FromUnsigned(unsigned long long v) { return Number{Number::Type::Integer, 0, v, false, 64}; }

template <typename T> std::string IntegerText(T v) {
    // A 64-bit integer takes at most 20 characters, sign included, so to_chars cannot run out of
    // room.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Components(const float* v, int count, std::string_view format,
                       std::string_view fallback, const char* prefix) {
    // An empty format means the type's own default here, not the shortest text as for a single
    // number.
    std::string_view f = format.empty() ? fallback : format;
    std::string s = prefix;
    s += '(';
    for (int i = 0; i < count; ++i) {
        if (i > 0) s += ", ";
        s += ToString(v[i], f);
    }
    return s + ')';
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) return SpecialText(value);
    // Clamping before the lookup lets 100 and 200 decimals share an entry, and keeps -1 free as
    // the mark of an unused slot.
    decimals = decimals < 0 ? 0 : (decimals > 100 ? 100 : decimals);
    // Displays format the same few values every frame (the coin balance on every panel); the
    // exact decimal expansion is costly, so the last few answers are kept, per thread.
    struct Memo {
        double value;
        int decimals;
        std::string text;
    };
    // Thirty-two: a shop frame shows the balance, the prices of every purchase panel and of the
    // goods on the counter, and more (about twenty values in "GamePlay").
    constexpr unsigned kKept = 32;
    thread_local Memo memo[kKept] = {};
    thread_local bool ready = false;
    if (!ready) {
        // The slots start with value 0.0, which a real request could match; the -1 prevents that.
        for (Memo& m : memo) m.decimals = -1;
        ready = true;
    }
    thread_local unsigned next = 0;
    // Values are compared bit by bit, so 0.0 and -0.0 take separate slots although their text is
    // the same.
    for (const Memo& m : memo)
        if (m.decimals == decimals && std::memcmp(&m.value, &value, sizeof value) == 0)
            return m.text;
    // Slots are reused in turn, oldest entry first; a hit does not renew an entry. The counter may
    // wrap, as 32 divides the range of unsigned.
    Memo& slot = memo[next++ % kKept];
    slot = {value, decimals, RenderFixed(DecimalText::Exact(value), decimals, false)};
    // The caller gets a copy, so later reuse of the slot does not change its text.
    return slot.text;
}

std::string ToString(float value) { return ShortestText(FromFloat(value)); }
std::string ToString(double value) { return ShortestText(FromDouble(value)); }
std::string ToString(bool value) { return value ? "True" : "False"; }
// Integers without a format go straight to to_chars and need no Number.
std::string ToString(int value) { return IntegerText(value); }
std::string ToString(long value) { return IntegerText(value); }
std::string ToString(long long value) { return IntegerText(value); }
std::string ToString(unsigned value) { return IntegerText(value); }
std::string ToString(unsigned long value) { return IntegerText(value); }
std::string ToString(unsigned long long value) { return IntegerText(value); }

std::string ToString(double value, std::string_view format) {
    return FormatNumber(FromDouble(value), format);
}
std::string ToString(float value, std::string_view format) {
    return FormatNumber(FromFloat(value), format);
}
// bits is the width of the caller's own type before widening; only negative values in hex depend
// on it.
std::string ToString(long long value, std::string_view format, int bits) {
    return FormatNumber(FromSigned(value, bits), format);
}
std::string ToString(unsigned long long value, std::string_view format) {
    return FormatNumber(FromUnsigned(value), format);
}

std::string ToString(const Vector2& v, std::string_view format) {
    const float c[] = {v.x, v.y};
    return Components(c, 2, format, "F2", "");
}
std::string ToString(const Vector3& v, std::string_view format) {
    const float c[] = {v.x, v.y, v.z};
    return Components(c, 3, format, "F2", "");
}
std::string ToString(const Vector4& v, std::string_view format) {
    const float c[] = {v.x, v.y, v.z, v.w};
    return Components(c, 4, format, "F2", "");
}
std::string ToString(const Quaternion& q, std::string_view format) {
    const float c[] = {q.x, q.y, q.z, q.w};
    return Components(c, 4, format, "F5", "");
}
// By default a colour reads like RGBA(1.000, 0.500, 0.000, 1.000).
std::string ToString(const Color& col, std::string_view format) {
    const float c[] = {col.r, col.g, col.b, col.a};
    return Components(c, 4, format, "F3", "RGBA");
}

} // namespace engine
