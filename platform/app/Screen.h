#pragma once
// The screen as game code sees it. Data only: the window adapter reports the real size through
// SetSize and carries out requested changes through the resolution handler. Without a handler
// (headless) a requested resolution is taken at once. Main thread only.
#include <functional>
#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0; // Hz
    bool operator==(const Resolution&) const = default;
};

class Screen {
public:
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;

    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    // Same as SetResolution(width(), height(), value).
    static void SetFullScreen(bool value);

    // Sizes of zero or less are ignored with a warning.
    static void SetResolution(int width, int height, bool fullScreen);
    // The modes the display offers; headless offers just the current one.
    static std::vector<Resolution> resolutions();
    static Resolution currentResolution();

    // For the window adapter.
    static void SetSize(int width, int height);
    static void SetFullScreenState(bool fullScreen);
    static void SetDpi(float dpi);
    static void SetRefreshRate(int hz);
    static void SetResolutions(std::vector<Resolution> modes);
    static void SetResolutionHandler(ResolutionHandler handler);
    // Back to the headless defaults: 1280x720 at 60 Hz, 96 dpi, windowed, no handler.
    static void Reset();
};

} // namespace engine
