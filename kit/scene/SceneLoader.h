#pragma once
// SceneLoader: the kit's loading screen. Reads the scene to load from "LevelToLoad" (written by
// whoever leaves a scene), shows its name, description and picture, a spinner and rotating tips,
// loads it in the background and switches at once or, with SwitchManually, after a key press.
// Only scenes of the build list are loaded; anything else is the loading-error line.
#include <string>
#include <vector>

#include "kit/scene/SceneInfo.h"
#include "kit/scene/SceneTool.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Corvane {

class FadePanelControl;
class TipsManager;

class SceneLoader : public engine::Behaviour {
    CORNER_COMPONENT(SceneLoader, engine::Behaviour)
public:
    std::vector<SceneInfo> sceneInfos;
    engine::Ref<FadePanelControl> fadeController;
    engine::Ref<TipsManager> tipsManager;
    engine::Ref<engine::GameObject> SpinnerGO;
    engine::Ref<engine::Text> sceneName, sceneDescription;
    engine::Ref<engine::Image> backgroundImg;
    engine::Ref<engine::GameObject> manuallySwitchText;
    engine::Ref<engine::GameObject> MainCamera;
    bool SwitchManually = false;
    Scene::ThreadPriority threadPriority = Scene::ThreadPriority::High;
    int timeBeforeLoad = 0;

    void Start() override;
    void LoadLevelAsync(const std::string& scene);
    engine::Sequence LoadScene(std::string scene, int timeWait);

private:
    void stopSpinner();
    void showTips(bool show);
};

} // namespace Corvane
