#pragma once
// The configuration file's text: section headers "[Name]" and key "value" lines.
#include <string>
#include <string_view>
#include <vector>

#include "kit/config/ConfigTable.h"

namespace Corvane::Configuration {

class ConfigFormat {
public:
    // The written form: an empty line before every header but the first, and before the first one
    // too when `leadingBlank` (the file being replaced began with a non-empty line). Line breaks
    // inside values become spaces, so a value always stays on its own line.
    static std::string Write(const ConfigTable& table, bool leadingBlank);
    // The form rewritten after a removal: no empty lines at all, values cleaned the same way.
    static std::string WriteCompact(const ConfigTable& table);
    static std::string CleanValue(std::string_view value);

    // Merges the lines into `table` and appends every accepted key to `keys` (duplicates too).
    // A line that is neither a header nor holds a double quote is reported in `problems` (with its
    // line number) and skipped; reading goes on. Returns the number of such lines.
    static int Read(const std::vector<std::string>& lines, ConfigTable& table,
                    std::vector<std::string>& keys, std::vector<std::string>& problems);
    // The same over a whole file's text: lines end at "\n", a "\r" before it is dropped, and the
    // last line needs no break.
    static int Read(std::string_view text, ConfigTable& table, std::vector<std::string>& keys,
                    std::vector<std::string>& problems);
};

} // namespace Corvane::Configuration
