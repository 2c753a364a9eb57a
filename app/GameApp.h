#pragma once
// The executable's wiring: command line, data folder, preferences, systems, the first scene, and
// the frame loop (windowed or headless).
#include <optional>
#include <string>
#include <vector>

namespace corner {

struct Options {
    bool headless = false;
    bool validate = false;
    bool verbose = false;
    bool mute = false;
    bool touch = false;
    std::string scene;
    std::string dataDir;
    std::string documentsDir; // --documents-dir: the user's documents folder (tests set it)
    std::string script;
    std::string screenshot;
    std::string assets;
    std::optional<double> seconds;
    float frameTime = 1.0f / 60.0f;
};

// Parses argv; false with a message for bad arguments.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string Usage();

// Project layer names 8-31 from assets/data/layers.json (none is fine); false with an error
// logged for a bad file.
bool LoadLayers();
// Prepares everything a run needs (data folder and its lock, preferences, assets root,
// systems). False with the reason printed when the run cannot start (another copy of the game
// holds the data folder, a bad build list).
bool Boot(const Options& options);
// Runs quit hooks, waits for the preferences writer, tears the world down and lets the data
// folder go. False when the player's data could not be saved.
bool Shutdown();
// The exit code of a headless run whose data could not be saved.
constexpr int kExitUnsaved = 3;

int RunGame(int argc, char** argv);

} // namespace corner
