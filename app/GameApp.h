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
// Prepares everything a run needs (data folder, preferences, assets root, systems).
bool Boot(const Options& options);
// Saves preferences, runs quit hooks, tears the world down.
void Shutdown();

int RunGame(int argc, char** argv);

} // namespace corner
