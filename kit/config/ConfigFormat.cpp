/*
 * Turns a settings table into text and merges such text back into a table. Writing walks the
 * sections in table order and cleans each value so that an entry stays on one line. Both ways of
 * reading feed numbered lines to the same line reader, which remembers the current section from
 * one line to the next, so lines have to arrive in file order. Entries the text does not mention
 * stay in the table as they were.
 */
#include "kit/config/ConfigFormat.h"

#include <functional>

namespace Corvane::Configuration {
namespace {

// The result is a view into the caller's characters, so it must not outlive them.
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
        // Reading trims this space off the key again, so the line volume "5" gives back the key
        // volume.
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
        // A CR LF pair counts as one break: skipping the LF here turns "a\r\nb" into "a b" with
        // one space, not two.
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
        // Only the first header depends on leadingBlank. With two sections and leadingBlank false,
        // the text holds a single empty line, between them.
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

namespace {

// Merges key lines into the table. Lookups go through a hash of every key of the sections the
// read touches, so a file of n keys costs n hash compares per line at worst rather than n string
// compares (the table's own lookups stay linear; its sections are small outside a read).
class LineReader {
public:
    LineReader(ConfigTable& table, std::vector<std::string>& keys, std::vector<std::string>& problems)
        : table_(table), keys_(keys), problems_(problems) {}

    void Line(std::string_view line, size_t number) {
        if (line.empty()) return;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            // The name is taken untrimmed, so spaces inside the brackets belong to it. A header of
            // just [] leaves the name empty, and the key lines after it are dropped until the next
            // named header.
            section_.assign(line.substr(1, line.size() - 2));
            current_ = npos; // found (or added) with its first key
            return;
        }
        const size_t q1 = line.find('"');
        if (q1 == std::string_view::npos) {
            ++bad_;
            problems_.push_back("line " + std::to_string(number) +
                                " is neither a [section] nor a key \"value\" line");
            return;
        }
        const size_t q2 = line.find('"', q1 + 1);
        const std::string_view key = trim(line.substr(0, q1));
        // Without a closing quote the value runs to the end of the line; with one, whatever
        // follows it is ignored. The line speed "4" x gives the key speed and the value 4.
        const std::string_view value =
            trim(line.substr(q1 + 1, q2 == std::string_view::npos ? std::string_view::npos : q2 - q1 - 1));
        // Key lines ahead of a header, and those whose key or value is blank after trimming, are
        // dropped quietly: they are not counted as bad and do not reach keys_.
        if (section_.empty() || key.empty() || value.empty()) return;
        Set(key, value);
        keys_.emplace_back(key);
    }

    int bad() const { return bad_; }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Overwrites the value of a key the section already has, or appends a new entry. The hash list
    // mirrors the entries index for index, so whatever adds an entry must add its hash at the same
    // position.
    void Set(std::string_view key, std::string_view value) {
        if (current_ == npos) current_ = SectionIndex();
        ConfigSection& entries = table_.sections[current_].second;
        std::vector<size_t>& hashes = hashes_[current_];
        const size_t h = std::hash<std::string_view>{}(key);
        for (size_t i = 0; i < hashes.size(); ++i)
            if (hashes[i] == h && entries[i].first == key) {
                entries[i].second.assign(value);
                return;
            }
        entries.emplace_back(std::string(key), std::string(value));
        hashes.push_back(h);
    }

    // The current header's section, added when the table lacks it; its keys hashed on first use.
    size_t SectionIndex() {
        auto& sections = table_.sections;
        size_t index = 0;
        while (index < sections.size() && sections[index].first != section_) ++index;
        if (index == sections.size()) sections.emplace_back(section_, ConfigSection{});
        if (hashes_.size() < sections.size()) {
            hashes_.resize(sections.size());
            hashed_.resize(sections.size(), false);
        }
        // Done once per section. When the same header comes up again, Set has kept the list
        // current, and hashing a second time would lengthen it and break the match with the
        // entries.
        if (!hashed_[index]) {
            hashed_[index] = true;
            for (auto& [k, v] : sections[index].second) hashes_[index].push_back(std::hash<std::string_view>{}(k));
        }
        return index;
    }

    ConfigTable& table_;
    std::vector<std::string>& keys_;
    std::vector<std::string>& problems_;
    std::string section_;
    // An index rather than a pointer, because adding a section can move the others in memory.
    size_t current_ = npos;
    std::vector<std::vector<size_t>> hashes_; // per section of the table, by index
    std::vector<bool> hashed_;
    int bad_ = 0;
};

} // namespace

int ConfigFormat::Read(const std::vector<std::string>& lines, ConfigTable& table,
                       std::vector<std::string>& keys, std::vector<std::string>& problems) {
    LineReader reader(table, keys, problems);
    for (size_t n = 0; n < lines.size(); ++n) reader.Line(lines[n], n + 1);
    return reader.bad();
}

int ConfigFormat::Read(std::string_view text, ConfigTable& table, std::vector<std::string>& keys,
                       std::vector<std::string>& problems) {
    LineReader reader(table, keys, problems);
    size_t number = 0;
    // Text that ends in a line break gives no extra empty line, since start then equals the size.
    // Without a final break, start ends one past the size, which stops the loop too.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are counted as well, so a reported number is the line's real position in the
        // text.
        reader.Line(line, ++number);
        start = end + 1;
    }
    return reader.bad();
}

} // namespace Corvane::Configuration
