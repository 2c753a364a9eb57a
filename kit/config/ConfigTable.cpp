/*
 * Looks up, sets and removes settings in an ordered list of named sections, each an ordered list
 * of key and value pairs. Lookups scan from the front and compare text exactly, so case matters.
 * New sections and keys go to the end, which keeps the existing order when the table is written.
 */
#include "kit/config/ConfigTable.h"

#include <algorithm>

namespace Corvane::Configuration {

// The pointer holds only until sections are added or removed.
ConfigSection* ConfigTable::Find(const std::string& section) {
    for (auto& [name, keys] : sections)
        if (name == section) return &keys;
    return nullptr;
}

const ConfigSection* ConfigTable::Find(const std::string& section) const {
    // Relies on the other overload changing nothing, since this table may really be const.
    return const_cast<ConfigTable*>(this)->Find(section);
}

const std::string* ConfigTable::Find(const ConfigSection& section, const std::string& key) {
    for (auto& [k, v] : section)
        if (k == key) return &v;
    return nullptr;
}

void ConfigTable::Update(const std::string& section, const std::string& key, const std::string& value) {
    ConfigSection* keys = Find(section);
    if (!keys) {
        sections.push_back({section, {{key, value}}});
        return;
    }
    for (auto& [k, v] : *keys)
        if (k == key) {
            v = value;
            return;
        }
    keys->emplace_back(key, value);
}

bool ConfigTable::RemoveKey(const std::string& section, const std::string& key) {
    ConfigSection* keys = Find(section);
    if (!keys) return false;
    auto it = std::find_if(keys->begin(), keys->end(), [&](auto& kv) { return kv.first == key; });
    if (it == keys->end()) return false;
    // The last key takes its section with it, so no empty section is left behind; keys is invalid
    // after this call.
    if (keys->size() == 1) return RemoveSection(section);
    keys->erase(it);
    return true;
}

bool ConfigTable::RemoveSection(const std::string& section) {
    auto it = std::find_if(sections.begin(), sections.end(), [&](auto& s) { return s.first == section; });
    if (it == sections.end()) return false;
    sections.erase(it);
    return true;
}

} // namespace Corvane::Configuration
