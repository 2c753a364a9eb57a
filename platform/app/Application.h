#pragma once
// The running game as the operating system sees it: its name, its folders, quitting and opening
// web addresses. The engine installs the real handlers; without them (headless, tests) Quit only
// records the request and OpenURL only logs. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    // "Corner Store" unless the game's settings name it otherwise; the kit puts its documents
    // folder under this name.
    static std::string productName();
    static void SetProductName(std::string name);

    // The read-only assets folder; the executable sets it at start-up (default "assets" in the
    // working folder).
    static std::string dataPath();
    static void SetDataPath(std::string path);

    // The user data folder, created on first use: the folder given to SetDataFolder (the
    // --data-dir option), else $XDG_DATA_HOME/corner-store (only when XDG_DATA_HOME is an absolute
    // path, as the XDG rules ask), else ~/.local/share/corner-store. Resolved once and kept until
    // SetDataFolder is called again.
    static std::string persistentDataPath();
    // The user's documents folder: the folder given to SetDocumentsFolder (the --documents-dir
    // option; every test sets it), else $XDG_DOCUMENTS_DIR when it is an absolute path, else
    // ~/Documents. Not created here: whoever writes into it creates what it needs.
    static std::string documentsPath();
    // An empty path goes back to the environment's default; a relative one is taken from the
    // working folder at the time of the call.
    static void SetDocumentsFolder(std::string path);
    // Overrides the user data folder; an empty path goes back to the environment's default. A
    // relative path is taken from the working folder at the time of the call.
    static void SetDataFolder(std::string path);

    // Asks the engine to quit at the end of the frame. The request is always recorded, and the
    // installed handler (if any) is called.
    static void Quit();
    static void SetQuitHandler(std::function<void()> handler);
    static bool quitRequested();
    static void ClearQuitRequest();

    // An empty address does nothing. Otherwise the installed handler gets it; with none the call
    // logs "OpenURL: <url>".
    static void OpenURL(std::string_view url);
    static void SetURLHandler(std::function<void(const std::string&)> handler);

    static bool isHeadless();
    static void SetHeadless(bool headless);

    // "Linux" on this build, not mobile. Adapters and tests may change both (touch controls
    // follow isMobilePlatform).
    static std::string platform();
    static bool isMobilePlatform();
    static void SetPlatform(std::string name, bool mobile);
};

} // namespace engine
