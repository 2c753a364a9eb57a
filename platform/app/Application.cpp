/*
 * Holds the process-wide settings of the running game in one State, which the static methods read
 * and change without locking. The user data and documents folders are looked for from the most to
 * the least specific place: an override, an absolute XDG variable, the home folder, then a last
 * resort. The user data folder is worked out once and cached, while the documents folder is worked
 * out again on each call. Quitting and opening addresses go through optional handlers.
 */
#include "platform/app/Application.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "corner-store";

struct State {
    std::optional<std::string> dataPath;
    std::string dataFolderOverride;
    std::string documentsOverride;
    std::string productName = "Corner Store";
    std::optional<std::string> persistent; // resolved on first use
    std::function<void()> quitHandler;
    bool quitRequested = false;
    std::function<void(const std::string&)> urlHandler;
    bool headless = false;
    std::string platform = "Linux";
    bool mobile = false;
};

// Built on the first call, so code that runs during static initialisation elsewhere can already
// use it.
State& state() {
    static State s;
    return s;
}

// An unset variable and an empty one both come back as "", so callers test only for empty.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// HOME wins over the password database. getpwuid gives null when the user id has no entry, and the
// result is then empty, which callers must handle.
std::string homeFolder() {
    std::string home = env("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

std::string resolveUserFolder() {
    auto& s = state();
    if (!s.dataFolderOverride.empty()) return s.dataFolderOverride;
    std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / kFolderName).string();
    std::string home = homeFolder();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / kFolderName).string();
    std::error_code ec;
    auto fallback = (fs::temp_directory_path(ec) / kFolderName).string();
    Log::Warning("Application: no home folder; keeping user data in '" + fallback + "'");
    return fallback;
}

// A failure is only logged and the path still comes back, so a caller may get a folder that does
// not exist.
std::string ensureFolder(std::string path) {
    std::string error;
    if (!FileSystem::CreateDirectories(path, &error)) Log::Error("Application: " + error);
    return path;
}

} // namespace

std::string Application::productName() { return state().productName; }

void Application::SetProductName(std::string name) { state().productName = std::move(name); }

std::string Application::dataPath() {
    auto& s = state();
    if (!s.dataPath) {
        std::error_code ec;
        // The default is fixed at the first call; a later change of the working folder does not
        // move it.
        s.dataPath = (fs::current_path(ec) / "assets").string();
    }
    return *s.dataPath;
}

void Application::SetDataPath(std::string path) { state().dataPath = std::move(path); }

std::string Application::persistentDataPath() {
    auto& s = state();
    if (!s.persistent) s.persistent = ensureFolder(resolveUserFolder());
    return *s.persistent;
}

std::string Application::documentsPath() {
    auto& s = state();
    if (!s.documentsOverride.empty()) return s.documentsOverride;
    std::string xdg = env("XDG_DOCUMENTS_DIR");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return xdg;
    std::string home = homeFolder();
    if (!home.empty()) return (fs::path(home) / "Documents").string();
    // Asking for the user data folder creates it, but "documents" below it is not created here.
    return (fs::path(persistentDataPath()) / "documents").string();
}

void Application::SetDocumentsFolder(std::string path) {
    std::error_code ec;
    if (!path.empty()) {
        auto absolute = fs::absolute(path, ec);
        if (!ec) path = absolute.lexically_normal().string();
    }
    state().documentsOverride = std::move(path);
}

void Application::SetDataFolder(std::string path) {
    auto& s = state();
    std::error_code ec;
    if (!path.empty()) {
        auto absolute = fs::absolute(path, ec);
        // lexically_normal folds "." and ".." without touching the disk, so the folder need not
        // exist yet: "saves/../data" given in /tmp becomes /tmp/data.
        if (!ec) path = absolute.lexically_normal().string();
    }
    s.dataFolderOverride = std::move(path);
    // Makes the next persistentDataPath call resolve and create the folder anew. Paths handed out
    // earlier are copies and still name the old one.
    s.persistent.reset();
}

void Application::Quit() {
    auto& s = state();
    // Set before the handler runs, so a handler that asks quitRequested sees true.
    s.quitRequested = true;
    if (s.quitHandler) s.quitHandler();
}

void Application::SetQuitHandler(std::function<void()> handler) {
    state().quitHandler = std::move(handler);
}

bool Application::quitRequested() { return state().quitRequested; }

void Application::ClearQuitRequest() { state().quitRequested = false; }

void Application::OpenURL(std::string_view url) {
    if (url.empty()) return;
    auto& s = state();
    if (s.urlHandler) {
        s.urlHandler(std::string(url));
    } else {
        Log::Info("OpenURL: " + std::string(url));
    }
}

void Application::SetURLHandler(std::function<void(const std::string&)> handler) {
    state().urlHandler = std::move(handler);
}

bool Application::isHeadless() { return state().headless; }

void Application::SetHeadless(bool headless) { state().headless = headless; }

std::string Application::platform() { return state().platform; }

bool Application::isMobilePlatform() { return state().mobile; }

void Application::SetPlatform(std::string name, bool mobile) {
    auto& s = state();
    s.platform = std::move(name);
    s.mobile = mobile;
}

} // namespace engine
