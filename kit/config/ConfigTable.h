#pragma once
// The configuration's in-memory table: sections of key → value texts, both kept in the order they
// were first added (that order is the order of writing). Small: a handful of sections of a few
// dozen keys, so lookups are linear.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Configuration {

using ConfigSection = std::vector<std::pair<std::string, std::string>>;

class ConfigTable {
public:
    std::vector<std::pair<std::string, ConfigSection>> sections;

    ConfigSection* Find(const std::string& section);
    const ConfigSection* Find(const std::string& section) const;
    static const std::string* Find(const ConfigSection& section, const std::string& key);
    // Sets the key (adding it, or the section with it, when absent).
    void Update(const std::string& section, const std::string& key, const std::string& value);
    bool RemoveKey(const std::string& section, const std::string& key);
    bool RemoveSection(const std::string& section);
};

} // namespace Corvane::Configuration
