/*
 * Runs the loading screen. Start takes the target scene's name from the preferences and checks it
 * against the build list, LoadLevelAsync fills in the texts and picture, and the LoadScene
 * sequence does the waiting and the switch. The load itself belongs to SceneTool, whose static
 * state links the two: its priority must be set before a load begins, and its LoadingDone flag
 * tells the manual path when to ask for a key.
 */
#include "kit/scene/SceneLoader.h"

#include "kit/scene/FadePanelControl.h"
#include "kit/ui/Spinner.h"
#include "kit/ui/TipsManager.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_ENUM(Scene::ThreadPriority, {"Low", Scene::ThreadPriority::Low},
            {"BelowNormal", Scene::ThreadPriority::BelowNormal},
            {"Normal", Scene::ThreadPriority::Normal}, {"High", Scene::ThreadPriority::High});

CORNER_REGISTER(SceneLoader) {
    t.Field("sceneInfos", &SceneLoader::sceneInfos);
    t.Field("fadeController", &SceneLoader::fadeController);
    t.Field("tipsManager", &SceneLoader::tipsManager);
    t.Field("SpinnerGO", &SceneLoader::SpinnerGO);
    t.Field("sceneName", &SceneLoader::sceneName);
    t.Field("sceneDescription", &SceneLoader::sceneDescription);
    t.Field("backgroundImg", &SceneLoader::backgroundImg);
    t.Field("manuallySwitchText", &SceneLoader::manuallySwitchText);
    t.Field("SwitchManually", &SceneLoader::SwitchManually);
    t.Field("threadPriority", &SceneLoader::threadPriority);
    t.Field("timeBeforeLoad", &SceneLoader::timeBeforeLoad);
}

void SceneLoader::showTips(bool show) {
    if (tipsManager && tipsManager->TipsText) tipsManager->TipsText->gameObject().SetActive(show);
}

void SceneLoader::stopSpinner() {
    if (!SpinnerGO) return;
    if (auto* spinner = SpinnerGO->GetComponentInChildren<Spinner>(true)) spinner->isSpinning = false;
}

void SceneLoader::Start() {
    // Drevik_GameManager's pause can leave the time scale at 0, so normal time is restored before
    // anything here waits or plays.
    engine::Time::SetTimeScale(1);
    if (SpinnerGO) SpinnerGO->SetActive(true);
    if (manuallySwitchText) manuallySwitchText->SetActive(false);
    if (tipsManager) showTips(true);
    // Must come before LoadLevelAsync, because SceneTool gives this static priority to the load
    // operation when it begins.
    Scene::SceneTool::threadPriority = threadPriority;

    auto& prefs = engine::PreferencesStore::Current();
    const std::string level = prefs.HasKey("LevelToLoad") ? prefs.GetString("LevelToLoad") : "";
    // The key is outside data: only a scene of the build list is loaded.
    if (!level.empty() && engine::SceneManager::BuildIndexOf(level) >= 0) {
        LoadLevelAsync(level);
    } else {
        stopSpinner();
        engine::Log::Error("Loading Error: There is no scene to load!");
    }
    // Kept for the manual path of LoadScene, which destroys this camera just before the new scene
    // may activate.
    if (engine::Camera* cam = engine::FindObjectOfType<engine::Camera>()) MainCamera = &cam->gameObject();
}

// If two entries share a name the last one wins, since the search does not stop at a match. A
// scene without an entry gets an empty description and keeps the picture already shown.
void SceneLoader::LoadLevelAsync(const std::string& scene) {
    if (sceneName) sceneName->text = scene;
    const SceneInfo* info = nullptr;
    for (const SceneInfo& i : sceneInfos)
        if (i.SceneName == scene) info = &i;
    if (sceneDescription) sceneDescription->text = info ? info->SceneDescription : "";
    if (info && backgroundImg && info->Background) backgroundImg->sprite = info->Background;
    StartSequence(LoadScene(scene, timeBeforeLoad));
}

// The name is taken by value because the sequence suspends and may outlive the caller's string.
engine::Sequence SceneLoader::LoadScene(std::string scene, int timeWait) {
    co_await engine::WaitForSeconds(static_cast<float>(timeWait));
    if (!SwitchManually) {
        co_await Scene::SceneTool::LoadSceneAsyncSwitch(scene);
        co_return;
    }
    // Started as a sequence of its own, beside this one; LoadingDone is the signal between them.
    // The spinner then gives way to the key prompt.
    StartSequence(Scene::SceneTool::LoadSceneAsync(scene, Scene::LoadSceneMode::Single));
    co_await engine::WaitUntil([] { return Scene::SceneTool::LoadingDone; });
    if (SpinnerGO) SpinnerGO->SetActive(false);
    if (manuallySwitchText) manuallySwitchText->SetActive(true);
    showTips(false);
    co_await engine::WaitUntil([] { return engine::Input::anyKeyDown(); });
    if (fadeController) {
        fadeController->FadeInPanel();
        co_await engine::NextFrame();
        // fadeController is tested again on each poll, so the wait also ends if the controller
        // goes away during the fade.
        co_await engine::WaitWhile([this] { return fadeController && fadeController->isFading(); });
    }
    if (MainCamera) engine::Destroy(MainCamera.get());
    Scene::SceneTool::AllowSceneActivation();
}

} // namespace Corvane
