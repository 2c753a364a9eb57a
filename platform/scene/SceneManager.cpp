/*
 * Keeps the build list and switches between its scenes. LoadScene and LoadSceneAsync merely note a
 * request in the shared State, and SceneManagerEndOfFrame carries it out. A switch has two steps:
 * stage builds the new scene beside the running one, then activate unloads the old one and brings
 * the new one up. Nothing is unloaded until staging succeeds, so a scene with errors leaves the
 * current one running. LoadSceneNow takes both steps on the spot.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneLoader.h"

namespace engine {
namespace {

struct State {
    std::vector<std::string> buildList;
    bool buildListLoaded = false;
    int requested = -1; // build index of a pending synchronous load
    std::string requestedName;
    std::vector<std::shared_ptr<AsyncOperation>> async;
    std::vector<std::function<void(Scene&)>> loadedListeners;
};

State& state() {
    static State s;
    return s;
}

// Builds the scene into a staging scene; null (and the errors logged) when it has problems.
Scene* stage(int buildIndex) {
    auto& s = state();
    const std::string& name = s.buildList[buildIndex];
    Scene* scene = World::Get().CreateScene(name, buildIndex, SceneManager::ScenePath(name));
    std::vector<std::string> errors;
    if (!SceneLoader::LoadScene(scene->path(), *scene, errors)) {
        for (auto& e : errors) Log::Error(e);
        Log::Error("Scene '" + name + "' has errors and does not start.");
        World::Get().UnloadScene(*scene);
        return nullptr;
    }
    return scene;
}

// The order matters: systems hear of the unloading before the old scene is unloaded, and listeners
// run last, when the new scene is active and the systems have been told.
void activate(Scene* staged) {
    World& world = World::Get();
    std::vector<Scene*> old;
    if (Scene* current = world.activeScene(); current && current != staged) old.push_back(current);
    for (Scene* o : old) {
        for (auto* sys : Engine::Get().systems()) sys->SceneUnloading(*o);
        world.UnloadScene(*o);
    }
    world.SetActiveScene(staged);
    world.ActivateScene(*staged);
    for (auto* sys : Engine::Get().systems()) sys->SceneLoaded(*staged);
    // A copy, because a listener may add another one, and growing the vector would invalidate this
    // loop. The newcomer is first called at the next load.
    auto listeners = state().loadedListeners;
    for (auto& l : listeners) l(*staged);
}

int resolve(const std::string& name) {
    int i = SceneManager::BuildIndexOf(name);
    if (i < 0)
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build list.");
    return i;
}

bool validIndex(int index) {
    if (index < 0 || index >= SceneManager::sceneCountInBuildSettings()) {
        Log::Error("Cannot load scene: invalid build index " + std::to_string(index) + ".");
        return false;
    }
    return true;
}

} // namespace

void SceneManagerEndOfFrame() {
    auto& s = state();
    // Async loads: stage on the first end of frame, activate once allowed.
    auto ops = s.async;
    // Goes over a copy of the list, since activate may run listeners that call LoadSceneAsync and
    // append to the original.
    for (auto& op : ops) {
        if (op->done_) continue;
        // An operation is staged once. If that fails it ends here, with failed_ set and progress
        // 1; otherwise progress stays at 0.9 until activation.
        if (!op->prepared_) {
            op->prepared_ = true;
            op->staged_ = stage(op->buildIndex_);
            if (!op->staged_) {
                op->failed_ = true;
                op->done_ = true;
                op->progress_ = 1.0f;
                continue;
            }
            op->progress_ = 0.9f;
        }
    }
    // A synchronous request goes first, and ready operations wait for a later frame. The request
    // is cleared before staging, so one made by a listener during activate is kept for the next
    // end of frame, and a scene that failed isn't tried again.
    if (s.requested >= 0) {
        int index = s.requested;
        s.requested = -1;
        if (Scene* staged = stage(index)) activate(staged);
    } else {
        // At most one is activated per call; of two ready operations, the second waits for a later
        // frame.
        for (auto& op : ops)
            if (!op->done_ && op->prepared_ && op->allowSceneActivation) {
                activate(op->staged_);
                op->staged_ = nullptr;
                op->progress_ = 1.0f;
                op->done_ = true;
                break;
            }
    }
    std::erase_if(s.async, [](auto& op) { return op->done_; });
}

namespace {
} // namespace

namespace {
// Letters, digits, '_', '-', ' ' and '.', not starting with a dot: no folder, no "..".
bool isPlainSceneName(const std::string& name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ' || c == '.';
        if (!plain) return false;
    }
    return true;
}
} // namespace

bool SceneManager::LoadBuildList(std::vector<std::string>* errors) {
    auto& s = state();
    s.buildList.clear();
    // Set before reading, so after a failure buildList() returns the empty list instead of reading
    // the file and logging again on each call.
    s.buildListLoaded = true;
    std::string file = Assets::FullPath("build.json");
    nlohmann::ordered_json doc;
    std::string error;
    auto fail = [&](const std::string& e) {
        Log::Error(file + ": " + e);
        if (errors) errors->push_back(file + ": " + e);
        return false;
    };
    if (!Json::ParseFile(file, doc, error)) return fail(error);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return fail("expected {\"scenes\": [names...]}");
    // Gathered aside and moved into State once all names pass, so a bad entry leaves the list
    // empty, not half filled.
    std::vector<std::string> names;
    for (auto& n : doc["scenes"]) {
        if (!n.is_string()) return fail("scene names must be strings");
        // A scene is a file straight inside assets/scenes/: a name that is a path could reach
        // any file the game can read.
        const std::string name = n.get<std::string>();
        if (!isPlainSceneName(name))
            return fail("scene name \"" + name + "\" is not a file name inside assets/scenes/");
        names.push_back(name);
    }
    if (names.empty()) return fail("the build list names no scenes");
    s.buildList = std::move(names);
    return true;
}

const std::vector<std::string>& SceneManager::buildList() {
    if (!state().buildListLoaded) LoadBuildList();
    return state().buildList;
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }

// The index is the position in the list: with Menu and Level1 listed, Level1 gives 1 and an
// unlisted name gives -1. A name listed twice gives its first position.
int SceneManager::BuildIndexOf(const std::string& name) {
    auto& list = buildList();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string SceneManager::ScenePath(const std::string& name) {
    return Assets::FullPath("scenes/" + name + ".json");
}

// Of several calls in a frame the last valid one wins; an unknown name is logged and leaves an
// earlier request standing.
void SceneManager::LoadScene(const std::string& name) {
    int i = resolve(name);
    if (i >= 0) state().requested = i;
}

void SceneManager::LoadScene(int buildIndex) {
    if (validIndex(buildIndex)) state().requested = buildIndex;
}

// Returns null for a name outside the build list, so callers must check the result.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    int i = resolve(name);
    if (i < 0) return nullptr;
    return LoadSceneAsync(i);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!validIndex(buildIndex)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex_ = buildIndex;
    state().async.push_back(op);
    return op;
}

// Switches before returning, so the old scene is already unloaded when the caller resumes.
bool SceneManager::LoadSceneNow(const std::string& name) {
    int i = resolve(name);
    if (i < 0) return false;
    Scene* staged = stage(i);
    if (!staged) return false;
    activate(staged);
    return true;
}

Scene* SceneManager::GetActiveScene() { return World::Get().activeScene(); }

std::string SceneManager::activeSceneName() {
    Scene* s = GetActiveScene();
    return s ? s->name() : std::string();
}

int SceneManager::activeSceneBuildIndex() {
    Scene* s = GetActiveScene();
    return s ? s->buildIndex() : -1;
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    state().loadedListeners.push_back(std::move(listener));
}

// Loads the listed scenes and the templates just to collect their errors; no scene is activated.
// If the build list itself fails it is empty, and the templates are still checked.
bool SceneManager::ValidateAll(std::vector<std::string>& errors) {
    size_t before = errors.size();
    LoadBuildList(&errors);
    for (auto& name : buildList()) {
        Scene* scratch = World::Get().CreateScene(name, -1, ScenePath(name));
        if (SceneLoader::LoadScene(scratch->path(), *scratch, errors)) World::Get().UnloadScene(*scratch);
        else World::Get().UnloadScene(*scratch);
    }
    for (auto& t : Assets::TemplateNames()) {
        std::string error;
        if (!Assets::Template(t, error)) errors.push_back(error);
    }
    return errors.size() == before;
}

void SceneManager::Install() { Engine::Get().SetEndOfFrameHook(SceneManagerEndOfFrame); }

// Drops pending requests and listeners; the build list stays loaded.
void SceneManager::Reset() {
    auto& s = state();
    s.requested = -1;
    s.async.clear();
    s.loadedListeners.clear();
}

} // namespace engine
