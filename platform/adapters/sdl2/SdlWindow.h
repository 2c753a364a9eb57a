#pragma once
// The game's window and its GL context, through SDL2. Desktop builds ask for OpenGL 3.3 core;
// phone builds (CORNER_GLES) for OpenGL ES 3.0. No SDL type appears in this header.
#include <string>
#include <vector>

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Corner Store";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool hidden = false; // offscreen runs: a context without showing anything
    bool vsync = true;
};

class SdlWindow {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // True when SDL can reach a display (an X server, Wayland, or a driver asked for through
    // SDL_VIDEODRIVER). Cheap: starts and stops SDL's video layer, opens nothing.
    static bool DisplayAvailable();
    // Asks SDL for its offscreen driver (EGL, no display server) for the next start of its video
    // layer; tests and benchmarks use it. No effect once video is running.
    static void UseOffscreenDriver();

    // Opens the window and makes its GL context current; false with SDL's reason.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void Swap();
    // The drawable size in pixels (differs from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    int width() const;
    int height() const;
    void SetTitle(const std::string& title);
    void SetFullScreen(bool fullScreen);
    void SetSize(int width, int height);
    // Captures the pointer and reports only motion (a locked cursor).
    void SetRelativeMouse(bool on);
    void SetCursorVisible(bool visible);
    static bool HasTouchScreen();
    struct Mode {
        int width = 0, height = 0, refreshRate = 0;
    };
    // The display's modes, largest first; its refresh rate in Hz (0 when unknown).
    std::vector<Mode> DisplayModes() const;
    int RefreshRate() const;
    std::string rendererInfo() const { return info_; }
    unsigned windowId() const { return id_; }

private:
    void* window_ = nullptr;  // SDL_Window
    void* context_ = nullptr; // SDL_GLContext
    unsigned id_ = 0;
    std::string info_;
    bool ownsVideo_ = false;
};

} // namespace engine::sdl
