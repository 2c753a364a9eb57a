/*
 * Owns an SDL window, its OpenGL context and, if it started it, SDL's video layer. Open acquires
 * them in the order video, window, context, and Close releases them in reverse; a failure part way
 * through Open ends in Close, so nothing is left half open. Most window calls do nothing or return
 * 0 while no window is open. The display probe starts and stops the video layer by itself and
 * touches no object's state.
 */
#include "platform/adapters/sdl2/SdlWindow.h"

#include <SDL2/SDL.h>

#include "platform/core/Log.h"

namespace engine::sdl {

namespace {
SDL_Window* win(void* w) { return static_cast<SDL_Window*>(w); }
} // namespace

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::DisplayAvailable() {
    // Video that is already running counts as a display, whatever its driver.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Copied into a string because the name is still compared after further SDL calls; SDL returns
    // null when no driver is active.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL falls back to drivers without a screen when no display answers; those count only when
    // they were asked for by name.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // With the hint set to "offscreen" and that driver running, the names match and the result can
    // be true. Without the hint, the same driver counts as a fallback and the result is false.
    const bool fallback =
        (driver == "dummy" || driver == "offscreen") && !(asked && driver == asked);
    const bool ok = !driver.empty() && !fallback && SDL_GetNumVideoDisplays() > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

void SdlWindow::UseOffscreenDriver() {
    // SDL reads this hint when video starts, so setting it later would have no effect on the
    // running driver.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

bool SdlWindow::Open(const WindowOptions& o, std::string& error) {
    // Opening again replaces the old window, even if the new options are then refused.
    Close();
    if (o.width <= 0 || o.height <= 0) {
        error = "window size " + std::to_string(o.width) + "x" + std::to_string(o.height) +
                " is not a size";
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return false;
        }
        // Set only when this object started video, so Close does not stop a layer that other code
        // had already started.
        ownsVideo_ = true;
    }
#if defined(CORNER_GLES)
    // The attributes must be set before the window is created, since SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        // The message is read before Close, whose own SDL calls could replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // Stored before the context is attempted, so that Close can destroy the window if that fails.
    window_ = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = ctx;
    SDL_GL_MakeCurrent(w, ctx);
    // Adaptive vsync first, then plain vsync; an offscreen run does not wait at all.
    if (o.vsync && !o.hidden) {
        // SDL returns non-zero when the driver does not support the adaptive interval -1.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    id_ = SDL_GetWindowID(w);
    info_ = std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    return true;
}

// The context goes before the window it was made for, and video goes last. Clearing the pointers
// and the flag makes a second call harmless, which Open and the destructor rely on.
void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(win(window_));
    context_ = nullptr;
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(win(window_));
}

// Gives 0 while no window is open, so callers must not divide by it unchecked.
int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(win(window_), &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(win(window_), &w, &h);
    return h;
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(win(window_), &w, &h);
    return w;
}

int SdlWindow::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(win(window_), &w, &h);
    return h;
}

void SdlWindow::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(win(window_), title.c_str());
}

void SdlWindow::SetFullScreen(bool fullScreen) {
    // The desktop kind of full screen keeps the display's current resolution instead of switching
    // modes; 0 returns to a window.
    if (window_ &&
        SDL_SetWindowFullscreen(win(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("Full screen is not available: ") + SDL_GetError());
}

void SdlWindow::SetSize(int width, int height) {
    // Sizes are in window units, not drawable pixels, and a size that is not positive is ignored.
    if (window_ && width > 0 && height > 0) SDL_SetWindowSize(win(window_), width, height);
}

void SdlWindow::SetRelativeMouse(bool on) {
    if (!window_) return;
    // SDL's relative mode is global, so its current state is asked for rather than remembered
    // here.
    if (SDL_GetRelativeMouseMode() == (on ? SDL_TRUE : SDL_FALSE)) return;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::SetCursorVisible(bool visible) {
    // Needs no window, because SDL keeps one cursor state for the whole program.
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::HasTouchScreen() { return SDL_GetNumTouchDevices() > 0; }

} // namespace engine::sdl

namespace engine::sdl {

std::vector<SdlWindow::Mode> SdlWindow::DisplayModes() const {
    std::vector<Mode> modes;
    // Without a window, or when SDL cannot tell which display holds it, display 0 is used.
    const int display = window_ ? SDL_GetWindowDisplayIndex(win(window_)) : 0;
    const int n = SDL_GetNumDisplayModes(display < 0 ? 0 : display);
    // A negative count from a failed query skips the loop and gives an empty list. A size can
    // appear several times with different refresh rates.
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display < 0 ? 0 : display, i, &m) == 0)
            modes.push_back({m.w, m.h, m.refresh_rate});
    }
    return modes;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode m;
    if (window_ && SDL_GetWindowDisplayMode(win(window_), &m) == 0) return m.refresh_rate;
    return 0;
}

} // namespace engine::sdl
