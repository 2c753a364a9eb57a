/*
 * Serves as the scene's hub for tasks: it switches the player with its UI and camera, holds the
 * delays and events of the current task button, plays sounds and writes the coin score. Awake
 * publishes the instance through which other code reaches it. PlayerDisable and PlayerEnable start
 * a sequence and return at once, so their effect comes after the delay. Unset references are
 * skipped, some of them with a warning that names this object.
 */
#include "store/flow/LevelManager.h"

#include "platform/animation/Animator.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace store {

// RewadedVideoFlag and rewadedVideoFlag are two separate fields that differ only in the first
// letter's case; WatchAndWin works with the lower-case one.
CORNER_REGISTER(LevelManager) {
    t.Field("scoreText", &LevelManager::scoreText);
    t.Field("environemnt", &LevelManager::environemnt);
    t.Field("fadeScreen", &LevelManager::fadeScreen);
    t.Field("screenUi", &LevelManager::screenUi);
    t.Field("taskDisc", &LevelManager::taskDisc);
    t.Field("player", &LevelManager::player);
    t.Field("playerNumber", &LevelManager::playerNumber);
    t.Field("playerUi", &LevelManager::playerUi);
    t.Field("playerCam", &LevelManager::playerCam);
    t.Field("TaskButton", &LevelManager::TaskButton);
    t.Field("TaskDelay1", &LevelManager::TaskDelay1);
    t.Field("triggerEvent1", &LevelManager::triggerEvent1);
    t.Field("TaskDelay2", &LevelManager::TaskDelay2);
    t.Field("triggerEvent2", &LevelManager::triggerEvent2);
    t.Field("extraAssets", &LevelManager::extraAssets);
    t.Field("pickUpSound", &LevelManager::pickUpSound);
    t.Field("pathSound", &LevelManager::pathSound);
    t.Field("sceneTriger", &LevelManager::sceneTriger);
    t.Field("RewadedVideoFlag", &LevelManager::RewadedVideoFlag);
    t.Field("rewadedVideoFlag", &LevelManager::rewadedVideoFlag);
    t.Method("PlayerDisable", &LevelManager::PlayerDisable);
    t.Method("PlayerEnable", &LevelManager::PlayerEnable);
    t.Method("ScreenUIEnable", &LevelManager::ScreenUIEnable);
    t.Method("ScreenUIDisable", &LevelManager::ScreenUIDisable);
    t.Method("FadeScreen", &LevelManager::FadeScreen);
    t.Method("TaskButtonPress", &LevelManager::TaskButtonPress);
    t.Method("TaskButtonPressDelay", &LevelManager::TaskButtonPressDelay);
    t.Method("EnableTaskHandelerScript", &LevelManager::EnableTaskHandelerScript);
    t.Method("PlayerUIDisable", &LevelManager::PlayerUIDisable);
    t.Method("PlayerUIEnable", &LevelManager::PlayerUIEnable);
    t.Method("ScoreUpdate", &LevelManager::ScoreUpdate);
    t.Method("PlayPickUpSound", &LevelManager::PlayPickUpSound);
    t.Method("PlayPathSound", &LevelManager::PlayPathSound);
    t.Method("WatchAndWin", &LevelManager::WatchAndWin);
    t.Method("UpdateRewardVideoFlag", &LevelManager::UpdateRewardVideoFlag);
    t.Method("RewadedVideoSuccess", &LevelManager::RewadedVideoSuccess);
    t.Method("ChangePlayerCOntroller", &LevelManager::ChangePlayerCOntroller);
    t.Method("LevelCompleteWithDelay", &LevelManager::LevelCompleteWithDelay);
}

void LevelManager::Awake() {
    instance = this;
    // The environment may be left switched off in the scene; it is turned on here, before Start.
    if (environemnt) environemnt->SetActive(true);
}

void LevelManager::Start() { ScoreUpdate(); }

void LevelManager::Warn(const std::string& what) const {
    engine::Log::Warning(gameObject().name() + ": LevelManager: " + what);
}

engine::GameObject* LevelManager::CurrentPlayer() {
    // The number is a plain field that can hold any value, so it is tested before indexing. With
    // two players 0 and 1 pass, while -1 and 2 warn and give null.
    if (playerNumber < 0 || playerNumber >= static_cast<int>(player.size())) {
        Warn("playerNumber " + std::to_string(playerNumber) + " is outside the " +
             std::to_string(player.size()) + " players");
        return nullptr;
    }
    engine::GameObject* current = player[static_cast<size_t>(playerNumber)].get();
    if (!current) Warn("player " + std::to_string(playerNumber) + " is not set");
    return current;
}

void LevelManager::PlayerDisable(float delay) { StartSequence(PlayerDisableAfter(delay)); }

engine::Sequence LevelManager::PlayerDisableAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    // The player is looked up after the wait, so a playerNumber changed meanwhile decides which
    // object is disabled.
    if (engine::GameObject* current = CurrentPlayer()) current->SetActive(false);
    // Zero scale hides the UI while its object stays active; PlayerUIEnable undoes it by setting
    // the scale to one.
    if (playerUi) playerUi->transform().SetLocalScale(engine::Vector3::zero());
    if (playerCam) playerCam->SetActive(false);
}

void LevelManager::PlayerEnable(float delay) {
    // Only the log text is chosen here; which player is enabled is settled by CurrentPlayer once
    // the delay is over.
    engine::Log::Info(playerNumber == 0 ? "Mother camera setting chnage"
                                        : "Kids camera setting chnage");
    StartSequence(PlayerEnableAfter(delay));
}

// The player's UI keeps its scale here; PlayerUIEnable brings it back.
engine::Sequence LevelManager::PlayerEnableAfter(float delay) {
    co_await engine::WaitForSeconds(delay);
    if (engine::GameObject* current = CurrentPlayer()) current->SetActive(true);
    if (playerCam) playerCam->SetActive(true);
}

void LevelManager::PlayerUIDisable() {
    if (playerUi) playerUi->transform().SetLocalScale(engine::Vector3::zero());
}

void LevelManager::PlayerUIEnable() {
    if (playerUi) playerUi->transform().SetLocalScale(engine::Vector3::one());
}

void LevelManager::ScreenUIEnable() {
    if (screenUi) screenUi->SetActive(true);
}

void LevelManager::ScreenUIDisable() {
    if (screenUi) screenUi->SetActive(false);
}

void LevelManager::FadeScreen() {
    if (fadeScreen)
        fadeScreen->Play();
    else
        Warn("fadeScreen is not set");
}

// Readies the button for one task. A second call replaces the delays and events of the first, and
// a TaskButtonPressDelay still pending then fires the new second event, because it reads
// triggerEvent2 only when it runs.
void LevelManager::TaskButtonEnable(float delay1, const engine::SceneEvent& event1, float delay2,
                                    const engine::SceneEvent& event2) {
    if (TaskButton) TaskButton->SetActive(true);
    TaskDelay1 = delay1;
    triggerEvent1 = event1;
    TaskDelay2 = delay2;
    triggerEvent2 = event2;
}

void LevelManager::TaskButtonPress() {
    engine::Log::Info("TaskButtonPress");
    // The first event fires on the press itself and the second after TaskDelay2: with 0.5, half a
    // second later.
    triggerEvent1.Invoke();
    // The method is given by name as a string, so renaming it means changing this text as well.
    Invoke("TaskButtonPressDelay", TaskDelay2);
}

void LevelManager::TaskButtonPressDelay() { triggerEvent2.Invoke(); }

void LevelManager::EnableTaskHandelerScript() {}

void LevelManager::ScoreUpdate() {
    // Read from the preferences on each call, so the texts show the stored total; a key that was
    // never written gives 0.
    const std::string coins =
        std::to_string(engine::PreferencesStore::Current().GetInt(CoinsKey, 0));
    for (auto& text : scoreText)
        SetText(text, coins, *this);
}

void LevelManager::PlayPickUpSound() {
    if (pickUpSound)
        pickUpSound->Play();
    else
        Warn("pickUpSound is not set");
}

void LevelManager::PlayPathSound() {
    // A missing path sound is skipped silently, while PlayPickUpSound and FadeScreen warn.
    if (pathSound) pathSound->Play();
}

// No advert is shown here: the flag only spaces the button's uses 4 s apart.
void LevelManager::WatchAndWin() {
    if (!rewadedVideoFlag) return;
    rewadedVideoFlag = false;
    // After a use at 0 s, a press at 3 s is ignored and one at 5 s counts again.
    Invoke("UpdateRewardVideoFlag", 4.0f);
}

void LevelManager::UpdateRewardVideoFlag() { rewadedVideoFlag = true; }

void LevelManager::RewadedVideoSuccess() {
    // Goes through instance instead of this object, so the scores are updated on the manager whose
    // Awake ran last.
    if (instance)
        instance->ScoreUpdate();
    else
        engine::Log::Warning("LevelManager: no instance to update the score");
}

void LevelManager::ChangePlayerCOntroller(engine::AnimatorController* controller) {
    engine::GameObject* current = CurrentPlayer();
    if (!current) return;
    // The Animator is looked for on the player object itself; without one the call warns and
    // changes nothing.
    auto* animator = current->GetComponent<engine::Animator>();
    if (!animator) {
        Warn("'" + current->name() + "' has no Animator");
        return;
    }
    animator->controller = controller;
}

void LevelManager::LevelCompleteWithDelay(float delay) { StartSequence(WaitLevelComplete(delay)); }

engine::Sequence LevelManager::WaitLevelComplete(float delay) {
    co_await engine::WaitForSeconds(delay);
}

} // namespace store
