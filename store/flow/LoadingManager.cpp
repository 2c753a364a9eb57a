/*
 * Fills a loading bar to 80 percent and then opens a scene. Start launches the sequence, and the
 * OpenedKey preference picks the scene: "Timeline" while it is 0 or absent, "Main" afterwards.
 */
#include "store/flow/LoadingManager.h"

#include "platform/app/PreferencesStore.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"
#include "store/flow/LoadingBar.h"

namespace store {

CORNER_REGISTER(LoadingManager) {
    t.Field("loadingPanelImage", &LoadingManager::loadingPanelImage);
    t.Field("percentageText", &LoadingManager::percentageText);
    t.Field("fillSpeed", &LoadingManager::fillSpeed);
    t.Field("sceneLoaded", &LoadingManager::sceneLoaded);
    t.Method("LoadAppropriateScene", &LoadingManager::LoadAppropriateScene);
}

void LoadingManager::Start() { StartSequence(FillProgressBarAndLoadScene()); }

engine::Sequence LoadingManager::FillProgressBarAndLoadScene() {
    float fill = 0;
    const float target = 0.8f;
    // fillSpeed has to be above 0 for the loop to end, since the clamp then brings fill exactly to
    // the target.
    while (fill < target) {
        fill = engine::Mathf::Clamp(fill + fillSpeed * engine::Time::deltaTime(), 0.0f, target);
        ShowLoadingProgress(loadingPanelImage, percentageText, fill, *this);
        co_await engine::WaitForSeconds(0.01f);
    }
    // The flag is tested here and not in LoadAppropriateScene, so a direct call of that method
    // loads a scene whatever the flag says.
    if (!sceneLoaded) {
        sceneLoaded = true;
        LoadAppropriateScene();
    }
}

// The flag is not saved here: it reaches the disk with the store's next save (the menu's first
// start saves the opening balance).
void LoadingManager::LoadAppropriateScene() {
    engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
    if (prefs.GetInt(OpenedKey, 0) != 0) {
        engine::SceneManager::LoadScene("Main");
    } else {
        prefs.SetInt(OpenedKey, 1);
        engine::SceneManager::LoadScene("Timeline");
    }
}

} // namespace store
