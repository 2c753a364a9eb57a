#pragma once
// The game in a window: SDL window and GL context, input from the window, the GL renderer in the
// frame's Render phase, screenshots. RunGame uses it when a display can be opened.
#include <string>

namespace corner {

struct Options;

// Cheap: true when SDL can reach a display (it opens no window).
bool WindowAvailable();

// Runs the first scene (or --scene) in a 1280x720 resizable window with vsync until the window
// is closed or Application::Quit is called (Escape belongs to the game: it pauses in play); with
// --seconds it ends after that much time, and with --screenshot it writes the picture then
// (after 1 s without --seconds).
// Boot() must have run.
// CORNER_WINDOW_HIDDEN=1 keeps the window hidden (tests, machines without a screen).
int RunWindowed(const Options& options);

// A hidden window with the renderer, for scripted runs that take screenshots; false (logged)
// when none can be opened, and the run goes on without pictures.
bool StartOffscreenRenderer(const Options& options);
void StopOffscreenRenderer();

// Writes the last drawn frame as a PNG; false with a message when no renderer runs.
bool TakeScreenshot(const std::string& path, std::string& error);

} // namespace corner
