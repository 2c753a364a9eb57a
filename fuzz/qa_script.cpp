// QA scripts through ParseQaScript: every accepted line has words and a line number that grows.
#include <string>
#include <vector>

#include "app/QaRunner.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<corner::QaLine> lines;
    std::string error;
    if (!corner::ParseQaScript(std::string(fuzz::AsText(data, size)), lines, error)) {
        if (error.empty()) fuzz::Fail("a refused script gave no error");
        return 0;
    }
    int previous = 0;
    for (const auto& line : lines) {
        if (line.words.empty()) fuzz::Fail("a parsed line has no words");
        if (line.number <= previous) fuzz::Fail("line numbers do not grow");
        previous = line.number;
    }
    return 0;
}
