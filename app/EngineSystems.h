#pragma once
// The one ordered list of the engine's systems, built here for the game, the tests and the
// benchmarks alike. Within every phase of the frame they run in this order (docs/engine.md):
// input, then the UI's event system (both read input in step 1), physics (step 2), then in step 5
// animation, navigation agents, the services (ads clock, spline walkers, timelines) and audio, and
// rendering (its particles follow emitters that animation moved; it draws in step 8), then the
// kit's configuration writes (handed in before a scene unloads) and the worker tasks, which wait
// for their jobs before a scene unloads and at quit.
#include <memory>
#include <string>

namespace engine {
class AudioBackend;
}

namespace corner {

void InstallEngineSystems();

// The sound device's backend (SDL); without a device (no sound card, the dummy driver, a failed
// open) it logs "Audio: no device (...); using the silent backend" and installs the null backend.
// True when a device plays.
bool UseAudioDevice();

} // namespace corner
