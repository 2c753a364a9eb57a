// Composite formatting: "{index[,alignment][:format]}" placeholders filled from FormatArgs.
#include <string>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace engine {

// Turns a pattern and a list of captured arguments into text in one left-to-right pass. FormatArgs
// copies plain characters, collapses doubled braces and hands each remaining "{" to
// ParsePlaceholder, which yields an index, an alignment and a format view into the pattern. Render
// then switches on the stored kind, rebuilds the value and calls the matching ToString overload,
// and FormatArgs pads the result. String and bool arguments ignore the format.
std::string FormatArg::Render(std::string_view format) const {
    switch (kind_) {
    case Kind::String:
        return text_;
    case Kind::Bool:
        return ToString(u_ != 0);
    case Kind::Int:
        return format.empty() ? ToString(i_) : ToString(i_, format, bits_);
    case Kind::UInt:
        return format.empty() ? ToString(u_) : ToString(u_, format);
    case Kind::Float:
        // d_ holds the float widened to double. Narrowing it back selects the float overload, so
        // 0.1f prints as "0.1" and not with the extra digits of its double value.
        return ToString(static_cast<float>(d_), format);
    case Kind::Double:
        return ToString(d_, format);
    case Kind::Vector2:
        return ToString(Vector2(vec_.x, vec_.y), format);
    case Kind::Vector3:
        return ToString(vec_.xyz(), format);
    case Kind::Vector4:
        return ToString(vec_, format);
    case Kind::Quaternion:
        return ToString(Quaternion(vec_.x, vec_.y, vec_.z, vec_.w), format);
    case Kind::Color:
        return ToString(Color(vec_.x, vec_.y, vec_.z, vec_.w), format);
    }
    return {};
}

namespace {

// Reads up to six decimal digits at p[j]; false when there are none or too many.
bool ReadNumber(std::string_view p, size_t& j, int& value) {
    size_t start = j;
    value = 0;
    // The loop takes a seventh digit so that the check below can tell "1234567" (too long,
    // rejected) from "123456". Stopping there also keeps value far from int overflow. On failure j
    // and value have already changed.
    while (j < p.size() && p[j] >= '0' && p[j] <= '9' && j - start < 7)
        value = value * 10 + (p[j++] - '0');
    return j > start && j - start <= 6;
}

void SkipSpaces(std::string_view p, size_t& j) {
    while (j < p.size() && p[j] == ' ')
        ++j;
}

// Parses the placeholder that starts at p[i] == '{'. On success `end` is one past its '}'.
bool ParsePlaceholder(std::string_view p, size_t i, size_t& end, int& index, int& alignment,
                      std::string_view& format) {
    size_t j = i + 1;
    SkipSpaces(p, j);
    if (!ReadNumber(p, j, index)) return false;
    SkipSpaces(p, j);
    alignment = 0;
    if (j < p.size() && p[j] == ',') {
        ++j;
        SkipSpaces(p, j);
        bool left = j < p.size() && p[j] == '-';
        if (left) ++j;
        if (!ReadNumber(p, j, alignment)) return false;
        if (left) alignment = -alignment;
        SkipSpaces(p, j);
    }
    format = {};
    if (j < p.size() && p[j] == ':') {
        // The format runs to the first "}", so it cannot contain one; spaces inside it are kept.
        size_t close = p.find('}', j + 1);
        if (close == std::string_view::npos) return false;
        format = p.substr(j + 1, close - j - 1);
        j = close;
    }
    if (j >= p.size() || p[j] != '}') return false;
    end = j + 1;
    return true;
}

} // namespace

std::string FormatArgs(std::string_view pattern, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16 * args.size());
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c != '{' && c != '}') {
            out += c;
            ++i;
            continue;
        }
        // Doubled braces are tested before placeholders, so "{{0}}" becomes the text "{0}" and no
        // argument is read.
        if (i + 1 < pattern.size() && pattern[i + 1] == c) { // "{{" or "}}"
            out += c;
            i += 2;
            continue;
        }
        size_t end = 0;
        int index = 0, alignment = 0;
        std::string_view format;
        if (c == '}' || !ParsePlaceholder(pattern, i, end, index, alignment, format)) {
            Log::Warning("Format: malformed pattern \"" + std::string(pattern) + "\" at position " +
                         std::to_string(i));
            out.append(pattern.substr(i));
            break;
        }
        if (index >= static_cast<int>(args.size())) {
            Log::Warning("Format: placeholder " + std::string(pattern.substr(i, end - i)) +
                         " has no argument in \"" + std::string(pattern) + "\"");
            out.append(pattern.substr(i, end - i));
        } else {
            std::string text = args[static_cast<size_t>(index)].Render(format);
            size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
            // Alignment is a minimum width and longer text is not cut. With alignment 5, "42" gets
            // three spaces in front; with -5 they follow it.
            if (text.size() < width) {
                std::string pad(width - text.size(), ' ');
                text = alignment > 0 ? pad + text : text + pad;
            }
            out += text;
        }
        i = end;
    }
    return out;
}

} // namespace engine
