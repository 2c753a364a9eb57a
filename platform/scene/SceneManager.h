#pragma once
// Scene switching by name or build index. Loads happen at the end of the frame (the last request
// of a frame wins); an async load reports progress, holds at 0.9 until allowSceneActivation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

void SceneManagerEndOfFrame();

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;

private:
    friend class SceneManager;
    friend void SceneManagerEndOfFrame();
    float progress_ = 0;
    bool done_ = false;
    bool prepared_ = false;
    bool failed_ = false;
    int buildIndex_ = -1;
    std::unique_ptr<int> token_;
    Scene* staged_ = nullptr;
};

class SceneManager {
public:
    // The build list: assets/build.json, scene order = build index.
    static bool LoadBuildList(std::vector<std::string>* errors = nullptr);
    static const std::vector<std::string>& buildList();
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);
    static std::string ScenePath(const std::string& name);

    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    // Loads at once (start-up, tests). False when the scene has errors; the old scene stays.
    static bool LoadSceneNow(const std::string& name);

    static Scene* GetActiveScene();
    static std::string activeSceneName();
    static int activeSceneBuildIndex();

    static void AddSceneLoadedListener(std::function<void(Scene&)> listener);

    // Checks every scene of the build list and every template; prints each problem.
    static bool ValidateAll(std::vector<std::string>& errors);

    // Installs the end-of-frame hook on the Engine.
    static void Install();
    static void Reset();
};

} // namespace engine
