// The configuration file reader. Any input reads without crashing, bad lines are reported, and the
// table read back from what the writer makes of it is the same table with no bad line.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "kit/config/ConfigFormat.h"

using namespace Corvane::Configuration;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back(); // as FileSystem::ReadAllLines
        out.push_back(line);
        pos = end + 1;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::AsText(data, size));
    ConfigTable table;
    std::vector<std::string> keys, problems;
    const int bad = ConfigFormat::Read(lines(text), table, keys, problems);
    if (bad != static_cast<int>(problems.size())) fuzz::Fail("bad lines and problems disagree");
    for (bool leadingBlank : {false, true}) {
        ConfigTable back;
        std::vector<std::string> backKeys, backProblems;
        ConfigFormat::Read(lines(ConfigFormat::Write(table, leadingBlank)), back, backKeys, backProblems);
        if (!backProblems.empty()) fuzz::Fail("the written form has a bad line");
        if (back.sections != table.sections) fuzz::Fail("the table changed through a write and a read");
    }
    ConfigTable compact;
    ConfigFormat::Read(lines(ConfigFormat::WriteCompact(table)), compact, keys, problems);
    if (compact.sections != table.sections) fuzz::Fail("the table changed through the compact form");
    return 0;
}
