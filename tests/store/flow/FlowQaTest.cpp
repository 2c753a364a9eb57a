// A second run of the real program on the data folder of a first run must go from the loading
// scene straight to the menu. (The single-run flow scripts are QA scripts in tests/qa/.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

namespace {

const std::string kScripts = std::string(CORNER_SOURCE_DIR) + "/tests/store/flow/qa/";

// Two runs of the real program on one data folder.
TEST(FlowRuns, ASecondRunGoesFromTheLoadingSceneStraightToTheMenu) {
    auto data =
        std::filesystem::temp_directory_path() / ("corner-flow-runs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    const std::string logFile = data.string() + ".log";
    auto run = [&](const std::string& script, std::string& out) {
        std::string cmd = std::string("\"") + CORNER_BINARY + "\" --headless --data-dir \"" +
                          data.string() + "\" --documents-dir \"" + data.string() +
                          "/Documents\" --script \"" + script + "\" > \"" + logFile +
                          "\" 2>&1";
        int rc = std::system(cmd.c_str());
        std::ifstream in(logFile);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return rc;
    };
    std::string out;
    EXPECT_EQ(run(std::string(CORNER_SOURCE_DIR) + "/tests/qa/flow_first_run.qa", out), 0) << out;
    EXPECT_EQ(run(kScripts + "flow_second_run.qa", out), 0) << out;
    std::filesystem::remove_all(data);
    std::filesystem::remove(logFile);
}

} // namespace
