/*
 * Holds the screen state that game code reads and the window adapter reports. With a handler set,
 * SetResolution only passes the request on, and the stored size and mode change when SetSize and
 * SetFullScreenState are called; without one it stores the request itself.
 */
#include "platform/app/Screen.h"

#include "platform/core/Log.h"

#include <string>

namespace engine {
namespace {

struct State {
    int width = 1280;
    int height = 720;
    float dpi = 96;
    int refreshRate = 60;
    bool fullScreen = false;
    std::vector<Resolution> modes; // empty: only the current size
    Screen::ResolutionHandler handler;
};

State& state() {
    static State s;
    return s;
}

} // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
bool Screen::fullScreen() { return state().fullScreen; }

void Screen::SetFullScreen(bool value) { SetResolution(width(), height(), value); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: ignored resolution " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    auto& s = state();
    if (s.handler) {
        // The adapter reports the size it really got through SetSize.
        s.handler(width, height, fullScreen);
        return;
    }
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}

std::vector<Resolution> Screen::resolutions() {
    auto& s = state();
    // Built from the current state on each call: after a headless SetResolution to 800x600 the
    // list is that one size at the stored refresh rate.
    if (s.modes.empty()) return {currentResolution()};
    return s.modes;
}

Resolution Screen::currentResolution() {
    auto& s = state();
    return {s.width, s.height, s.refreshRate};
}

// Stores the size without calling the handler, so a handler can report back through it without
// starting another request.
void Screen::SetSize(int width, int height) {
    auto& s = state();
    s.width = width;
    s.height = height;
}

void Screen::SetFullScreenState(bool fullScreen) { state().fullScreen = fullScreen; }
void Screen::SetDpi(float dpi) { state().dpi = dpi; }
void Screen::SetRefreshRate(int hz) { state().refreshRate = hz; }
void Screen::SetResolutions(std::vector<Resolution> modes) { state().modes = std::move(modes); }
void Screen::SetResolutionHandler(ResolutionHandler handler) {
    state().handler = std::move(handler);
}

// The mode list is cleared too, so resolutions() falls back to the current size.
void Screen::Reset() { state() = State{}; }

} // namespace engine
