/*
 * Drives the pause panel and its buttons. Pausing slows the time scale and opens the panel, and
 * each way out, whether resume, home or restart, sets the scale back to 1 and closes it. Home and
 * restart also load a scene.
 */
#include "store/flow/GameplayManager.h"

#include "platform/object/Time.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Ads.h"
#include "store/flow/Wallet.h"

namespace store {

CORNER_REGISTER(GameplayManager) {
    t.Field("PausePanel", &GameplayManager::PausePanel);
    t.Method("PauseGame", &GameplayManager::PauseGame);
    t.Method("ResumeGame", &GameplayManager::ResumeGame);
    t.Method("GoToHome", &GameplayManager::GoToHome);
    t.Method("RestartGame", &GameplayManager::RestartGame);
    t.Method("WatchVideo", &GameplayManager::WatchVideo);
    t.Method("CompleteMethod", &GameplayManager::CompleteMethod);
}

// Paused, the store keeps moving at a tenth of its speed behind the panel.
void GameplayManager::PauseGame() {
    engine::Ads::ShowInterstitial();
    engine::Time::SetTimeScale(PausedTimeScale);
    SetPanel(true);
}

void GameplayManager::ResumeGame() {
    engine::Time::SetTimeScale(1);
    SetPanel(false);
}

void GameplayManager::GoToHome() {
    engine::Ads::ShowInterstitial();
    // Set back before the load, so that the next scene does not start at the paused tenth of the
    // speed.
    engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene("Main");
    SetPanel(false);
}

void GameplayManager::RestartGame() {
    engine::Ads::ShowInterstitial();
    engine::Time::SetTimeScale(1);
    // Taking the index of the active scene restarts it without naming it here.
    engine::SceneManager::LoadScene(engine::SceneManager::activeSceneBuildIndex());
    SetPanel(false);
}

void GameplayManager::WatchVideo() {
    engine::Ads::ShowRewardedVideo([this](bool completed) { CompleteMethod(completed); }, this);
}

void GameplayManager::CompleteMethod(bool completed) {
    // A video that is not completed leaves the wallet as it is.
    if (completed) Wallet::AddReward();
}

void GameplayManager::SetPanel(bool active) {
    if (PausePanel) PausePanel->SetActive(active);
}

} // namespace store
