/*
 * Converts float colours to 8-bit channels and back, and reads and writes them as text. Parse
 * takes a leading '#' as hex and anything else as a name from the table. Hex passes through the
 * 8-bit form in both directions, so a colour written by ToHex and read back is clamped to 0..1 and
 * rounded to steps of 1/255.
 */
#include "platform/core/Color.h"

#include <cctype>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr NamedColor kNamed[] = {
    {"white", Color::white()}, {"black", Color::black()},     {"red", Color::red()},
    {"green", Color::green()}, {"blue", Color::blue()},       {"yellow", Color::yellow()},
    {"cyan", Color::cyan()},   {"magenta", Color::magenta()}, {"gray", Color::gray()},
    {"grey", Color::grey()},   {"clear", Color::clear()},
};

} // namespace

Color32 Color::ToColor32() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

Color Color::FromColor32(const Color32& c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

bool Color::Parse(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& n : kNamed) {
            if (EqualsIgnoreCase(text, n.name)) {
                out = n.color;
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    int digits[8];
    // Must stay ahead of the loop, as digits has room for eight.
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha starts opaque; only the eight-digit form overwrites it.
    std::uint8_t ch[4] = {0, 0, 0, 255};
    // Times 17 is d * 16 + d: the digit 8 gives 136, which is 0x88.
    if (hex.size() == 3) {
        // Short form: each digit doubled (#F80 == #FF8800).
        for (int i = 0; i < 3; ++i)
            ch[i] = static_cast<std::uint8_t>(digits[i] * 17);
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    // On the hex path `out` is first touched here, after every digit has passed.
    out = FromColor32(Color32(ch[0], ch[1], ch[2], ch[3]));
    return true;
}

std::string Color::ToHex() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Color32 c = ToColor32();
    std::uint8_t ch[4] = {c.r, c.g, c.b, c.a};
    std::string s = "#";
    for (std::uint8_t v : ch) {
        s += kHex[v >> 4];
        s += kHex[v & 15];
    }
    return s;
}

} // namespace engine
