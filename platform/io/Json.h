#pragma once
// JSON reading and writing for outside data. Documents keep their keys in insertion order so that
// a file written back looks like the one read. Nothing here throws: a bad file is an error text.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Guards against hostile or broken files: a huge file or one nested deeper than any of ours.
struct JsonLimits {
    std::size_t maxBytes = 16 * 1024 * 1024;
    int maxDepth = 64; // arrays and objects inside each other; a lone scalar has depth 0
};

class Json {
public:
    // On failure `out` is left as it was and `error` says what is wrong; a syntax error names its
    // line and column (both from 1, the column counted in bytes).
    static bool Parse(std::string_view text, nlohmann::ordered_json& out, std::string& error,
                      JsonLimits limits = {});
    // The same into a document with sorted keys: looking a key up costs log n, where the
    // insertion-ordered document searches linearly (quadratic for a file of many keys). Of keys
    // given twice, the last wins.
    static bool Parse(std::string_view text, nlohmann::json& out, std::string& error,
                      JsonLimits limits = {});
    static bool ParseFile(const std::filesystem::path& path, nlohmann::ordered_json& out,
                          std::string& error, JsonLimits limits = {});

    // indent < 0 writes one line. Invalid UTF-8 in strings is written as U+FFFD rather than
    // failing.
    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);
    static std::string Dump(const nlohmann::json& value, int indent = -1);
};

} // namespace engine
