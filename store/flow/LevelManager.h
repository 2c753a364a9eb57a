#pragma once
// The scene's task-layer manager: the player objects, the task button, the screen UI and a fade
// cut-scene. Task handlers and triggers reach it through `instance`.
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "platform/object/SceneEvent.h"
#include "platform/services/Timeline.h"
#include "store/flow/TextRef.h"

namespace store {

class LevelManager : public engine::Behaviour {
    CORNER_COMPONENT(LevelManager, engine::Behaviour)
public:
    static constexpr const char* CoinsKey = "TotalCoinsEarned";
    // The scene's manager; reads empty when there is none or it was destroyed.
    static inline engine::Ref<LevelManager> instance;

    std::vector<TextRef> scoreText;
    engine::Ref<engine::GameObject> environemnt;
    engine::Ref<engine::Timeline> fadeScreen;
    engine::Ref<engine::GameObject> screenUi;
    TextRef taskDisc;
    std::vector<engine::Ref<engine::GameObject>> player;
    int playerNumber = 0;
    engine::Ref<engine::GameObject> playerUi;
    engine::Ref<engine::GameObject> playerCam;
    engine::Ref<engine::GameObject> TaskButton;
    float TaskDelay1 = 0;
    engine::SceneEvent triggerEvent1;
    float TaskDelay2 = 0;
    engine::SceneEvent triggerEvent2;
    engine::Ref<engine::GameObject> extraAssets;
    engine::Ref<engine::AudioSource> pickUpSound;
    engine::Ref<engine::AudioSource> pathSound;
    std::vector<engine::Ref<engine::GameObject>> sceneTriger;
    bool RewadedVideoFlag = true;
    bool rewadedVideoFlag = true;

    void Awake() override;
    void Start() override;

    void PlayerDisable(float delay);
    void PlayerEnable(float delay);
    void ScreenUIEnable();
    void ScreenUIDisable();
    void FadeScreen();
    void TaskButtonEnable(float delay1, const engine::SceneEvent& event1, float delay2,
                          const engine::SceneEvent& event2);
    void TaskButtonPress();
    void TaskButtonPressDelay();
    void EnableTaskHandelerScript();
    void PlayerUIDisable();
    void PlayerUIEnable();
    void ScoreUpdate();
    void PlayPickUpSound();
    void PlayPathSound();
    void WatchAndWin();
    void UpdateRewardVideoFlag();
    void RewadedVideoSuccess();
    void ChangePlayerCOntroller(engine::AnimatorController* controller);
    void LevelCompleteWithDelay(float delay);

    // The current player, `player[playerNumber]`, or null (with a warning) when the number is
    // outside the list or the entry is unset.
    engine::GameObject* CurrentPlayer();

private:
    engine::Sequence PlayerDisableAfter(float delay);
    engine::Sequence PlayerEnableAfter(float delay);
    engine::Sequence WaitLevelComplete(float delay);
    void Warn(const std::string& what) const;
};

} // namespace store
