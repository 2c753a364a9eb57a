#pragma once
// AudioListener: the ears, usually on the main camera. 3D sources are heard from its position and
// panned by its right vector. One listener is heard; with several enabled, the last one enabled
// wins and a warning says so. Without any, sources are heard from the world origin facing +Z.
// `volume` scales everything; `pause` stops every source's time except those that ignore it.
#include "platform/object/Component.h"

namespace engine {

class AudioListener : public Behaviour {
    CORNER_COMPONENT(AudioListener, Behaviour)
public:
    static float volume() { return volume_; }
    // Clamped to 0..1; NaN is refused with a warning.
    static void SetVolume(float volume);
    static bool pause() { return pause_; }
    static void SetPause(bool paused) { pause_ = paused; }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline float volume_ = 1.0f;
    static inline bool pause_ = false;
};

} // namespace engine
