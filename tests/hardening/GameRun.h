#pragma once
// Runs the real game program headless, as a player's machine would, and collects what it printed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace corner::test {

struct GameRun {
    int exitCode = -1; // -1 when the program did not exit normally (a crash, a signal)
    std::string output;
};

// `args` are appended to the command line as written (quote paths with spaces yourself).
inline GameRun RunGame(const std::string& args) {
    const auto log = std::filesystem::temp_directory_path() /
                     ("corner-game-run-" + std::to_string(::getpid()) + ".log");
    const std::string cmd = std::string("\"") + CORNER_BINARY + "\" --headless " + args + " > \"" +
                            log.string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    GameRun run;
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    return run;
}

// A copy of the game's assets folder at `dest`, for tests that damage one file of it.
inline void CopyGameAssets(const std::filesystem::path& dest) {
    std::filesystem::remove_all(dest);
    std::filesystem::copy(std::filesystem::path(CORNER_SOURCE_DIR) / "assets", dest,
                          std::filesystem::copy_options::recursive);
}

} // namespace corner::test
