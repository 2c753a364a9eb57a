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

// `args` are appended to the command line as written (quote paths with spaces yourself). Unless
// they name one, the run gets a documents folder of its own, removed afterwards: never the
// user's, and never one another test's game holds.
inline GameRun RunGame(const std::string& args) {
    const auto base = std::filesystem::temp_directory_path() /
                      ("corner-game-run-" + std::to_string(::getpid()));
    const auto log = base.string() + ".log";
    const auto documents = base.string() + "-Documents";
    std::string cmd = std::string("\"") + CORNER_BINARY + "\" --headless ";
    if (args.find("--documents-dir") == std::string::npos)
        cmd += "--documents-dir \"" + documents + "\" ";
    cmd += args + " > \"" + log + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    GameRun run;
    if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::error_code ec;
    std::filesystem::remove(log, ec);
    std::filesystem::remove_all(documents, ec);
    return run;
}

// A copy of the game's assets folder at `dest`, for tests that damage one file of it.
inline void CopyGameAssets(const std::filesystem::path& dest) {
    std::filesystem::remove_all(dest);
    std::filesystem::copy(std::filesystem::path(CORNER_SOURCE_DIR) / "assets", dest,
                          std::filesystem::copy_options::recursive);
}

} // namespace corner::test
