// The configuration file reader. Any input reads without crashing and bad lines are reported; the
// reader of the whole text (the game's) and the reader of split lines agree; what the writer makes
// of the table reads back without a bad line and is written again unchanged (the writer's clean-up
// of line breaks in values is applied once and for all).
#include <string>
#include <string_view>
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
    const int bad = ConfigFormat::Read(std::string_view(text), table, keys, problems);
    if (bad != static_cast<int>(problems.size())) fuzz::Fail("bad lines and problems disagree");
    ConfigTable byLines;
    std::vector<std::string> lineKeys, lineProblems;
    ConfigFormat::Read(lines(text), byLines, lineKeys, lineProblems);
    if (byLines.sections != table.sections || lineKeys != keys || lineProblems != problems)
        fuzz::Fail("the text and the lines read differently");
    for (int form = 0; form < 3; ++form) {
        auto write = [form](const ConfigTable& t) {
            return form == 2 ? ConfigFormat::WriteCompact(t) : ConfigFormat::Write(t, form == 1);
        };
        const std::string first = write(table);
        ConfigTable back;
        std::vector<std::string> backKeys, backProblems;
        ConfigFormat::Read(std::string_view(first), back, backKeys, backProblems);
        if (!backProblems.empty()) fuzz::Fail("the written form has a bad line");
        if (back.sections.size() != table.sections.size()) fuzz::Fail("a section was lost through a write and a read");
        if (write(back) != first) fuzz::Fail("the file changed through a read and a second write");
    }
    return 0;
}
