/*
 * Keeps the SDL window, its GL context and the GL renderer in one process-wide session and drives
 * the game through it. RunWindowed opens the session, loads the first scene, then on each pass
 * pumps events, applies the cursor state, runs one engine frame and swaps. StartOffscreenRenderer
 * opens the same session hidden and returns, leaving the frames to its caller. TakeScreenshot uses
 * whichever session is live, so it fails before a successful open and after the reset.
 */
#include "app/WindowApp.h"

#include <cstdlib>
#include <memory>

#include "app/GameApp.h"
#include "platform/adapters/sdl2/SdlEvents.h"
#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/input/PointerCapture.h"
#include "platform/ui/touch/TouchControls.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"

namespace corner {
using namespace engine;

namespace {

// The window, its context and the backend live and die together, in this order.
struct Session {
    sdl::SdlWindow window;
    std::unique_ptr<gl::GlBackend> backend;
    sdl::EventContext events;
    bool hidden = false;

    ~Session() {
        // The handler holds a pointer to this session, so it is cleared before anything it would
        // touch goes away.
        Screen::SetResolutionHandler(nullptr);
        // The backend is released while the window still holds the context, since GL objects can
        // only be freed with it alive.
        if (backend) backend->Release();
        backend.reset();
        window.Close();
    }

    bool Open(bool hide, std::string& error) {
        sdl::WindowOptions o;
        o.hidden = hide;
        o.vsync = !hide;
        if (!window.Open(o, error)) return false;
        hidden = hide;
        backend = std::make_unique<gl::GlBackend>();
        // A failure here needs no cleanup: the caller drops the session and its destructor
        // releases the backend and closes the window.
        if (!backend->Init(Assets::root(), error)) return false;
        backend->SetPresent(!hide);
        UpdateSize();
        // Screen settings from the game (options menu) resize the window or go full screen.
        std::vector<Resolution> modes;
        for (const auto& m : window.DisplayModes())
            modes.push_back({m.width, m.height, m.refreshRate});
        if (!modes.empty()) Screen::SetResolutions(modes);
        if (const int hz = window.RefreshRate(); hz > 0) Screen::SetRefreshRate(hz);
        Screen::SetResolutionHandler([this](int w, int h, bool fullScreen) {
            window.SetFullScreen(fullScreen);
            if (!fullScreen) window.SetSize(w, h);
            Screen::SetFullScreenState(fullScreen);
            UpdateSize();
        });
        return true;
    }

    // Needs the backend to exist, so Open calls it only after Init. Pointer events use window
    // units and rendering uses pixels: a window 1280 wide with a 2560 pixel drawable gives a
    // pixelScale of 2.0.
    void UpdateSize() {
        const int w = window.drawableWidth(), h = window.drawableHeight();
        events.windowWidth = window.width();
        events.windowHeight = window.height();
        events.pixelScale = events.windowWidth > 0
                                ? static_cast<float>(w) / static_cast<float>(events.windowWidth)
                                : 1.0f;
        // A zero-sized drawable leaves the last good size in place.
        if (w > 0 && h > 0) {
            Screen::SetSize(w, h);
            backend->SetOutputSize(w, h);
        }
    }
};

std::unique_ptr<Session>& session() {
    static std::unique_ptr<Session> s;
    return s;
}

// Unset, empty and "0" mean no; any other text, even "false", means yes.
bool hiddenRequested() {
    const char* v = std::getenv("CORNER_WINDOW_HIDDEN");
    return v && *v && std::string(v) != "0";
}

} // namespace

bool WindowAvailable() { return sdl::SdlWindow::DisplayAvailable(); }

bool TakeScreenshot(const std::string& path, std::string& error) {
    auto& s = session();
    if (!s || !s->backend) {
        error = "screenshot is not available: this run has no renderer (headless)";
        return false;
    }
    return s->backend->Screenshot(path, error);
}

bool StartOffscreenRenderer(const Options&) {
    // The session stays local until Open succeeds, so a failed open is torn down here and never
    // becomes the shared one.
    auto s = std::make_unique<Session>();
    std::string error;
    if (!s->Open(true, error)) {
        Log::Warning("No offscreen renderer (" + error + "); screenshots are not available.");
        return false;
    }
    session() = std::move(s);
    return true;
}

void StopOffscreenRenderer() { session().reset(); }

int RunWindowed(const Options& o) {
    auto s = std::make_unique<Session>();
    std::string error;
    if (!s->Open(hiddenRequested(), error)) {
        Log::Error("Cannot open the game window: " + error);
        return 1;
    }
    session() = std::move(s);
    // This reference, also captured by the resize handler below, is valid only until
    // session().reset().
    Session& win = *session();
    Log::Info("Window " + std::to_string(win.window.drawableWidth()) + "x" +
              std::to_string(win.window.drawableHeight()) + " on " + win.window.rendererInfo());

    const auto& list = SceneManager::buildList();
    // A scene named in the options wins over the first entry of the build list.
    const std::string first = o.scene.empty() ? (list.empty() ? "" : list.front()) : o.scene;
    if (first.empty()) {
        Log::Error("The build list has no scenes.");
        session().reset();
        return 1;
    }
    if (!SceneManager::LoadSceneNow(first)) {
        session().reset();
        return 1;
    }

    // Touch controls show on touch screens, or when asked for.
    const bool touchScreen = sdl::SdlWindow::HasTouchScreen();
    Input::SetTouchSupported(touchScreen);
    TouchControls::SetVisible(o.touch || touchScreen);
    // The mouse is captured in play where the touch controls are not in use.
    PointerCapture::SetAvailable(!TouchControls::visible());

    sdl::InputSink sink;
    sink.closeHandler = [] { Application::Quit(); };
    sink.resizeHandler = [&win](int, int) { win.UpdateSize(); };

    Engine& engine = Engine::Get();
    engine.SetFixedFrameTime(0); // the wall clock drives a windowed run
    // A screenshot without a time is taken after one second, once the scene has settled.
    const double seconds = o.seconds.value_or(o.screenshot.empty() ? 1e12 : 1.0);
    int rc = 0;
    bool shot = false;
    while (!engine.quitRequested()) {
        // Events are pumped before the frame so that it sees this pass's input.
        sdl::PumpEvents(win.events, sink);
        // A locked cursor reports motion only ("Mouse X"/"Mouse Y") and stays hidden.
        const bool locked = Cursor::lockState() == CursorLockMode::Locked;
        win.window.SetRelativeMouse(locked);
        win.window.SetCursorVisible(Cursor::visible() && !locked);
        engine.Frame(); // its Render phase draws through the installed backend
        if (!win.hidden) win.window.Swap();
        // Tested after the frame, so even a limit of 0 seconds draws one picture to capture.
        if (Time::unscaledTimeAsDouble() >= seconds) {
            if (!o.screenshot.empty()) {
                if (win.backend->Screenshot(o.screenshot, error)) {
                    Log::Info("Screenshot written to " + o.screenshot);
                } else {
                    Log::Error("Screenshot failed: " + error);
                    rc = 1;
                }
                // Set on failure too: the warning after the loop is only for runs that quit before
                // the time came.
                shot = true;
            }
            break;
        }
    }
    if (!o.screenshot.empty() && !shot) Log::Warning("The run ended before the screenshot time.");
    PointerCapture::SetAvailable(false);
    session().reset();
    return rc;
}

} // namespace corner
