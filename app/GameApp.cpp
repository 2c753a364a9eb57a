#include "app/GameApp.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/EngineSystems.h"
#include "app/QaRunner.h"
#include "app/WindowApp.h"
#include "platform/app/Application.h"
#include "platform/app/FolderLock.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/io/Json.h"
#include "platform/object/LayerMask.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/SceneManager.h"

namespace corner {
using namespace engine;

namespace {

bool parseSeconds(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && out >= 0 && out < 1e9;
}

// The folders this process holds: its data folder and the kit's documents folder. Let go in
// Shutdown (or by the system when the process ends).
FolderLock& dataFolderLock() {
    static FolderLock lock;
    return lock;
}
FolderLock& documentsFolderLock() {
    static FolderLock lock;
    return lock;
}

// Takes `lock` on `folder` (`what` names it, `option` is how to give this copy another one).
// False, with one line, when another copy of the game holds it; a folder that cannot be locked
// at all gets a warning and the game runs unlocked.
bool claimFolder(FolderLock& lock, const std::string& folder, const std::string& what,
                 const char* option) {
    std::string why;
    switch (lock.Acquire(folder, why)) {
    case FolderLock::Result::Locked:
        return true;
    case FolderLock::Result::Busy:
        std::fprintf(stderr,
                     "corner-store: another copy of the game is using the %s '%s'; quit it first "
                     "(or give this one %s)\n",
                     what.c_str(), folder.c_str(), option);
        return false;
    case FolderLock::Result::NoLock:
        Log::Warning("The " + what + " '" + folder + "' cannot be locked (" + why +
                     "); another copy of the game on it would not be noticed");
        return true;
    }
    return true;
}

// The folder the kit keeps its documents in (its configuration and data files there): the
// documents folder, then the product name.
std::string kitDocumentsFolder() {
    return (std::filesystem::path(Application::documentsPath()) / Application::productName())
        .lexically_normal()
        .string();
}

bool sameFolder(const std::string& a, const std::string& b) {
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(a, ec1);
    const auto cb = std::filesystem::weakly_canonical(b, ec2);
    if (ec1 || ec2) return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
    return ca == cb;
}

std::string defaultAssets() {
    if (const char* env = std::getenv("CORNER_ASSETS"); env && *env) return env;
    return CORNER_DEFAULT_ASSETS;
}

// An optional project data file: 1 read into `doc`, 0 not there, -1 unreadable (logged).
int readProjectFile(const std::string& file, nlohmann::ordered_json& doc) {
    if (!std::filesystem::exists(file)) return 0;
    std::string error;
    if (Json::ParseFile(file, doc, error)) return 1;
    Log::Error(file + ": " + error);
    return -1;
}

} // namespace

// Project layer names from assets/data/layers.json ({"layers": {"8": "Interact", ...}}).
bool LoadLayers() {
    Layers::ResetNames();
    std::string file = Assets::FullPath("data/layers.json");
    nlohmann::ordered_json doc;
    if (int read = readProjectFile(file, doc); read <= 0) return read == 0;
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
        Log::Error(file + ": expected {\"layers\": {\"8\": \"Name\", ...}}");
        return false;
    }
    for (auto& [key, value] : doc["layers"].items()) {
        int layer = -1;
        if (!TryParseInt(key, layer) || layer < 8 || layer > 31 || !value.is_string()) {
            Log::Error(file + ": layer '" + key + "' must be 8-31 with a name");
            return false;
        }
        Layers::SetName(layer, value.get<std::string>());
    }
    return true;
}

// The application's own settings from assets/data/application.json ({"productName": "..."});
// a missing file keeps the defaults.
bool LoadApplicationSettings() {
    std::string file = Assets::FullPath("data/application.json");
    nlohmann::ordered_json doc;
    if (int read = readProjectFile(file, doc); read <= 0) return read == 0;
    if (auto it = doc.find("productName"); it != doc.end()) {
        if (!it->is_string() || it->get<std::string>().empty() ||
            it->get<std::string>().find_first_of("/\\") != std::string::npos) {
            Log::Error(file + ": productName must be a non-empty name without path separators");
            return false;
        }
        Application::SetProductName(it->get<std::string>());
    }
    return true;
}

std::string Usage() {
    return "usage: corner-store [--headless] [--scene NAME] [--data-dir DIR] [--seconds N]\n"
           "                    [--validate] [--script FILE] [--screenshot FILE] [--verbose]\n"
           "                    [--mute] [--touch] [--assets DIR] [--documents-dir DIR]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--validate") o.validate = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--mute") o.mute = true;
        else if (a == "--touch") o.touch = true;
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            // An empty name would quietly fall back to the player's real data folder.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder name, got an empty one";
                return false;
            }
        }
        else if (a == "--documents-dir") { if (!value(o.documentsDir)) return false; }
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--seconds") {
            if (!value(v)) return false;
            double s;
            if (!parseSeconds(v, s)) {
                error = "--seconds needs a number of seconds, got '" + v + "'";
                return false;
            }
            o.seconds = s;
        } else if (a == "--help" || a == "-h") {
            error = "";
            return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

bool Boot(const Options& o) {
    Application::SetHeadless(o.headless);
    Assets::SetRoot(o.assets.empty() ? defaultAssets() : o.assets);
    Application::SetDataPath(Assets::root());
    if (!o.dataDir.empty()) Application::SetDataFolder(o.dataDir);
    if (!o.documentsDir.empty()) Application::SetDocumentsFolder(o.documentsDir);
    const std::string data = Application::persistentDataPath();
    // The product name names the kit's documents folder, which is locked next.
    if (!LoadApplicationSettings()) return false;
    // One game per data folder and per documents folder: a second copy would overwrite the first
    // one's saves and settings. The documents folder is the kit's, taken even before the kit
    // writes there, so that the second copy is refused at its start, not in the middle of play.
    // A documents folder that is the data folder is held by the one lock. --validate reads no
    // player data, so it may run beside a game.
    if (!o.validate) {
        if (!claimFolder(dataFolderLock(), data, "data folder", "--data-dir")) return false;
        const std::string documents = kitDocumentsFolder();
        if (!sameFolder(documents, data) &&
            !claimFolder(documentsFolderLock(), documents, "documents folder", "--documents-dir"))
            return false;
    }
    PreferencesStore::Open((std::filesystem::path(data) / PreferencesStore::kFileName).string());
    // A scene change waits for the writer: what was saved before it is on disk after it.
    SceneManager::AddSceneLoadedListener([](Scene&) { PreferencesStore::Current().WaitForWriter(); });

    Engine& engine = Engine::Get();
    if (o.headless || !o.script.empty()) engine.SetFixedFrameTime(o.frameTime);
    InstallEngineSystems();
    SceneManager::Install();
    Application::SetQuitHandler([] { Engine::Get().RequestQuit(); });
    // Headless runs and --mute use the silent backend; it keeps the same clip timing.
    if (o.headless || o.mute || o.validate || !o.script.empty()) AudioSystem::Get().UseNullBackend();
    else UseAudioDevice();
    if (!LoadLayers()) return false;
    if (!SceneManager::LoadBuildList()) return false;
    return true;
}

bool Shutdown() {
    World::Get().RunQuit();
    const bool saved = PreferencesStore::Current().Flush();
    for (auto* s : Engine::Get().systems()) s->Shutdown();
    Engine::Get().Reset();
    // Destroy events of the teardown may write; nothing of that is saved, as after a real quit.
    PreferencesStore::Current().Abandon();
    documentsFolderLock().Release();
    dataFolderLock().Release();
    return saved;
}

namespace {

int runValidate() {
    std::vector<std::string> errors;
    bool ok = SceneManager::ValidateAll(errors);
    ok = DataAssets::ValidateAll(errors) && ok;
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (ok) std::printf("All %d scenes of the build list and their templates are valid.\n",
                        SceneManager::sceneCountInBuildSettings());
    return ok ? 0 : 1;
}

int runFrames(const Options& o) {
    const auto& list = SceneManager::buildList();
    std::string first = o.scene.empty() ? (list.empty() ? "" : list.front()) : o.scene;
    if (first.empty()) {
        Log::Error("The build list has no scenes.");
        return 1;
    }
    if (!SceneManager::LoadSceneNow(first)) return 1;
    Engine& engine = Engine::Get();
    double seconds = o.seconds.value_or(o.headless ? 5.0 : 1e12);
    double nextSummary = 1.0;
    while (!engine.quitRequested() && Time::unscaledTimeAsDouble() < seconds - 1e-9) {
        engine.Frame();
        if (o.verbose && Time::unscaledTimeAsDouble() >= nextSummary) {
            nextSummary += 1.0;
            std::string line = "[frame " + ToString(static_cast<long long>(Time::frameCount())) +
                               "] t=" + FormatFixed(Time::time(), 2) +
                               " scene=" + SceneManager::activeSceneName() +
                               " objects=" + ToString(static_cast<long long>(World::Get().objectCount()));
            for (auto* s : engine.systems())
                if (auto summary = s->Summary(); !summary.empty()) line += " | " + summary;
            Log::Info(line);
        }
    }
    return 0;
}

} // namespace

int RunGame(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    std::string error;
    if (!ParseOptions(args, o, error)) {
        if (!error.empty()) std::fprintf(stderr, "corner-store: %s\n", error.c_str());
        std::fputs(Usage().c_str(), error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    bool windowed = false;
    if (!o.headless && o.script.empty() && !o.validate) {
        windowed = WindowAvailable();
        if (!windowed) {
            Log::Warning("No display to open a window on; running headless.");
            o.headless = true;
        }
    }
    if (!Boot(o)) return 1;
    int rc;
    if (o.validate) rc = runValidate();
    else if (!o.script.empty()) {
        // A scripted run that is not headless draws offscreen, so "screenshot" has a picture.
        if (!o.headless && WindowAvailable()) StartOffscreenRenderer(o);
        rc = RunQaScript(o.script, o);
        StopOffscreenRenderer();
    } else if (windowed) rc = RunWindowed(o);
    else rc = runFrames(o);
    const std::string prefs = PreferencesStore::Current().path().string();
    if (!Shutdown()) {
        std::fprintf(stderr, "corner-store: the player's data could not be saved to '%s'\n",
                     prefs.c_str());
        // A headless run is checked by its exit code; a player at a window saw the game end.
        if (!windowed && rc == 0) rc = kExitUnsaved;
    }
    return rc;
}

} // namespace corner
