// The kit's loading screen: it loads only a scene of the build list named by "LevelToLoad",
// shows the scene's name and description, and in manual mode waits for a key before switching.
#include <gtest/gtest.h>

#include "kit/scene/SceneLoader.h"
#include "kit/scene/SceneTool.h"
#include "kit/ui/Spinner.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// Drives the loading screen through its whole course: the wanted scene's name is put in the
// preferences under "LevelToLoad", Make builds and activates a screen, and frames are then run
// until the active scene changes or is shown not to. The fixture writes three small scenes and a
// build list, which decides what may be loaded. The preference has to be set before Make, because
// activating the screen starts the loader. The loading state in SceneTool is static, so it is
// cleared for each test.
class SceneLoaderTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The wanted level is kept in the current preference store. Dropping the store before and
        // after each test keeps one test's level from reaching the next.
        engine::PreferencesStore::SetCurrent(nullptr);
        for (const char* name : {"KitLoading", "Demo_House", "Demo_Cellar"})
            WriteAsset(std::string("scenes/") + name + ".json",
                       std::string(R"({"scene": ")") + name + R"(", "objects": []})");
        WriteAsset("build.json", R"({"scenes": ["KitLoading", "Demo_House", "Demo_Cellar"]})");
        // The list is loaded only after its file has been written; the loader accepts just the
        // names in it.
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
        Corvane::Scene::SceneTool::LoadingDone = false;
        Corvane::Scene::SceneTool::async.reset();
    }
    void TearDown() override {
        Corvane::Scene::SceneTool::async.reset();
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    // Plain pointers to the parts a test looks at; the engine owns the objects, so they are valid
    // only while those objects exist.
    struct Screen {
        Corvane::SceneLoader* loader;
        engine::Text *name, *description;
        GameObject *spinner, *prompt;
        Corvane::Spinner* spin;
    };
    Screen Make(bool manual, int wait) {
        Screen s{};
        GameObject* root = GameObject::Create("Loader");
        // The root stays inactive while the fields are filled in, so the loader does not start
        // with missing texts or the wrong mode. Activating it at the end of Make sets it going.
        root->SetActive(false);
        s.loader = root->AddComponent<Corvane::SceneLoader>();
        s.name = GameObject::Create("Name")->AddComponent<engine::Text>();
        s.description = GameObject::Create("Description")->AddComponent<engine::Text>();
        // A leftover text, so a test can tell that the loader replaces it even when the scene has
        // no description.
        s.description->text = "old";
        s.spinner = GameObject::Create("Spinner");
        GameObject* icon = GameObject::Create("Icon");
        icon->transform().SetParent(&s.spinner->transform(), false);
        s.spin = icon->AddComponent<Corvane::Spinner>();
        s.prompt = GameObject::Create("PressAnyKey");
        s.loader->sceneName = s.name;
        s.loader->sceneDescription = s.description;
        s.loader->SpinnerGO = s.spinner;
        s.loader->manuallySwitchText = s.prompt;
        s.loader->SwitchManually = manual;
        s.loader->timeBeforeLoad = wait;
        // Only Demo_Cellar has an entry. Demo_House is in the build list without one, which is how
        // a test gets an empty description.
        s.loader->sceneInfos = {{"Demo_Cellar", "A dark cellar.", nullptr}};
        root->SetActive(true);
        return s;
    }
    std::string scene() const { return engine::SceneManager::activeSceneName(); }
};

TEST_F(SceneLoaderTest, AutomaticSwitchingWaitsTimeBeforeLoadThenSwitches) {
    engine::PreferencesStore::Current().SetString("LevelToLoad", "Demo_Cellar");
    Screen s = Make(false, 2);
    Frames(2);
    EXPECT_EQ(s.name->text, "Demo_Cellar");
    EXPECT_EQ(s.description->text, "A dark cellar.");
    EXPECT_FALSE(s.prompt->activeSelf());
    // Together with the two frames above this stays just short of the 2 second wait, so the first
    // scene must still be active. The next half second takes it past the limit, to about 2.3
    // seconds.
    Seconds(1.8);
    EXPECT_EQ(scene(), "Test");
    Seconds(0.5);
    EXPECT_EQ(scene(), "Demo_Cellar");
}

TEST_F(SceneLoaderTest, ManualSwitchingShowsThePromptAtTheActivationPointAndWaitsForAKey) {
    engine::PreferencesStore::Current().SetString("LevelToLoad", "Demo_House");
    Screen s = Make(true, 0);
    Seconds(1);
    EXPECT_EQ(s.description->text, ""); // no info for this scene
    EXPECT_TRUE(Corvane::Scene::SceneTool::LoadingDone);
    EXPECT_TRUE(s.prompt->activeSelf());
    EXPECT_FALSE(s.spinner->activeSelf());
    Seconds(5);
    EXPECT_EQ(scene(), "Test"); // nothing switches without a key
    engine::Input::QueueKeyDown(engine::KeyCode::Space);
    // The key is held across a whole frame so that the loader has an update in which to see it;
    // releasing it at once could hide the press.
    Frames(1);
    engine::Input::QueueKeyUp(engine::KeyCode::Space);
    Frames(3);
    EXPECT_EQ(scene(), "Demo_House");
}

TEST_F(SceneLoaderTest, ANameOutsideTheBuildListOrNoNameIsTheLoadingErrorAndNothingLoads) {
    // Three ways to fail: no level stored, a path that leads out of the scene folder, and an
    // ordinary name that the build list lacks.
    for (const char* level : {"", "../../etc/passwd", "GamePlay"}) {
        SCOPED_TRACE(level);
        engine::LogCapture log;
        if (*level) {
            engine::PreferencesStore::Current().SetString("LevelToLoad", level);
        } else {
            engine::PreferencesStore::Current().DeleteKey("LevelToLoad");
        }
        Screen s = Make(false, 0);
        Seconds(0.5);
        EXPECT_EQ(scene(), "Test");
        EXPECT_FALSE(s.spin->isSpinning);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "Loading Error: There is no scene to load!"));
        // The loader is removed, and given a frame to go, before the next round builds another, so
        // two loaders never run side by side.
        engine::Destroy(&s.loader->gameObject());
        Frames(1);
    }
}

} // namespace
