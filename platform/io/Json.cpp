#include "platform/io/Json.h"

#include "platform/io/FileSystem.h"

#include <algorithm>

namespace engine {
namespace {

struct TextPosition {
    std::size_t line;
    std::size_t column;
};

// Line and column (from 1) of the byte at `offset`.
TextPosition positionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::string_view before = text.substr(0, offset);
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t lastBreak = before.rfind('\n');
    std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    return {line, column};
}

// Built by appending: "'" + path.string() trips a false -Wrestrict in GCC 12 at -O2.
std::string fileLead(const std::filesystem::path& path) {
    std::string lead = "'";
    lead += path.string();
    lead += "': ";
    return lead;
}

std::string at(std::string_view text, std::size_t offset) {
    auto pos = positionOf(text, offset);
    return "line " + std::to_string(pos.line) + ", column " + std::to_string(pos.column);
}

// Finds the first bracket that opens one level too many, without building anything, so that a
// file of a million '[' is refused before any parser sees it. Returns npos when the depth is fine.
std::size_t findTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            // Unbalanced text is the parser's to report.
            depth = std::max(depth - 1, 0);
        }
    }
    return std::string_view::npos;
}

// The library's text after its own "parse error at line L, column C: " lead, whose position we
// replace with one that counts the way an editor does.
std::string detailOf(const nlohmann::json::parse_error& e) {
    std::string_view what = e.what();
    std::size_t column = what.find("column ");
    std::size_t colon = column == std::string_view::npos ? column : what.find(": ", column);
    if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
    const std::string_view lead = "syntax error while parsing ";
    if (what.substr(0, lead.size()) == lead) what.remove_prefix(lead.size());
    return std::string(what);
}

template <class Document>
bool parseInto(std::string_view text, Document& out, std::string& error, JsonLimits limits) {
    if (text.size() > limits.maxBytes) {
        error = "JSON text is " + std::to_string(text.size()) + " bytes, more than the limit of " +
                std::to_string(limits.maxBytes);
        return false;
    }
    if (std::size_t deep = findTooDeep(text, limits.maxDepth); deep != std::string_view::npos) {
        error = "JSON nested deeper than " + std::to_string(limits.maxDepth) + " levels at " +
                at(text, deep);
        return false;
    }
    try {
        auto value = Document::parse(text.begin(), text.end());
        out = std::move(value);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1 and points at the last byte read.
        std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        error = "JSON syntax error at " + at(text, offset) + ": " + detailOf(e);
    } catch (const std::exception& e) {
        // Number overflow and the like; the library gives no position for these.
        error = std::string("JSON error: ") + e.what();
    }
    return false;
}

} // namespace

bool Json::Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                 JsonLimits limits) {
    return parseInto(text, out, error, limits);
}

bool Json::Parse(std::string_view text, nlohmann::json& out, std::string& error,
                 JsonLimits limits) {
    return parseInto(text, out, error, limits);
}

bool Json::ParseFile(const std::filesystem::path& path, nlohmann::ordered_json& out,
                     std::string& error, JsonLimits limits) {
    // Refuse an oversized file before reading it into memory.
    std::string ioError;
    auto size = FileSystem::FileSize(path, &ioError);
    if (!size) {
        error = ioError;
        return false;
    }
    if (*size > limits.maxBytes) {
        error = fileLead(path) + "JSON file is " + std::to_string(*size) +
                " bytes, more than the limit of " + std::to_string(limits.maxBytes);
        return false;
    }
    std::string text;
    if (!FileSystem::ReadAllText(path, text, &ioError)) {
        error = ioError;
        return false;
    }
    if (!Parse(text, out, error, limits)) {
        error = fileLead(path) + error;
        return false;
    }
    return true;
}

std::string Json::Dump(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string Json::Dump(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
