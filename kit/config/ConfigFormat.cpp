#include "kit/config/ConfigFormat.h"

namespace Corvane::Configuration {
namespace {

std::string_view trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

void appendSection(std::string& out, const std::string& name, const ConfigSection& keys) {
    out += '[';
    out += name;
    out += "]\n";
    for (auto& [key, value] : keys) {
        out += key;
        out += " \"";
        out += ConfigFormat::CleanValue(value);
        out += "\"\n";
    }
}

} // namespace

std::string ConfigFormat::CleanValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (value[i] == '\n' || value[i] == '\r') {
            out += ' ';
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string ConfigFormat::Write(const ConfigTable& table, bool leadingBlank) {
    std::string out;
    bool blank = leadingBlank;
    for (auto& [name, keys] : table.sections) {
        if (blank) out += '\n';
        blank = true;
        appendSection(out, name, keys);
    }
    return out;
}

std::string ConfigFormat::WriteCompact(const ConfigTable& table) {
    std::string out;
    for (auto& [name, keys] : table.sections) appendSection(out, name, keys);
    return out;
}

int ConfigFormat::Read(const std::vector<std::string>& lines, ConfigTable& table,
                       std::vector<std::string>& keys, std::vector<std::string>& problems) {
    std::string section;
    int bad = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.empty()) continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        size_t q1 = line.find('"');
        if (q1 == std::string::npos) {
            ++bad;
            problems.push_back("line " + std::to_string(n + 1) + " is neither a [section] nor a key \"value\" line");
            continue;
        }
        size_t q2 = line.find('"', q1 + 1);
        std::string_view key = trim(std::string_view(line).substr(0, q1));
        std::string_view value = trim(std::string_view(line).substr(
            q1 + 1, q2 == std::string::npos ? std::string::npos : q2 - q1 - 1));
        if (section.empty() || key.empty() || value.empty()) continue;
        table.Update(section, std::string(key), std::string(value));
        keys.emplace_back(key);
    }
    return bad;
}

} // namespace Corvane::Configuration
