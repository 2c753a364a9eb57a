#pragma once
// The store scene's pause panel: pause at a tenth of the speed, resume, restart, home and the
// rewarded video.
#include "platform/object/Component.h"

namespace store {

class GameplayManager : public engine::Behaviour {
    CORNER_COMPONENT(GameplayManager, engine::Behaviour)
public:
    static constexpr float PausedTimeScale = 0.1f;

    engine::Ref<engine::GameObject> PausePanel;

    void PauseGame();
    void ResumeGame();
    void GoToHome();
    void RestartGame();
    void WatchVideo();
    void CompleteMethod(bool completed);

private:
    void SetPanel(bool active);
};

} // namespace store
