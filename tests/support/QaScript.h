#pragma once
// Running a QA script given as text from a test: what the runner printed, and the lines it failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QaRunner.h"

namespace corner::test {

// Runs the script under `label` and returns the runner's exit code; `out` gets what it printed.
inline int RunQaScript(const std::string& script, const Options& options, std::string& out,
                       const std::string& label = "t.qa") {
    testing::internal::CaptureStdout();
    const int rc = RunQaSource(script, label, options);
    out = testing::internal::GetCapturedStdout();
    return rc;
}

// The line numbers of the runner's FAIL lines, in order.
inline std::vector<int> FailedLines(const std::string& out) {
    std::vector<int> failed;
    for (size_t at = out.find("FAIL line "); at != std::string::npos;
         at = out.find("FAIL line ", at + 1))
        failed.push_back(std::stoi(out.substr(at + 10)));
    return failed;
}

} // namespace corner::test
