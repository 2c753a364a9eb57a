// QA commands that end the game and start it again on the same data folder, to show what a
// player finds at the next start:
//   restart          quit as the game does (quit hooks, then waiting for the preferences writer)
//                    and start again: the first scene of the build list, the store read back
//                    from the file
//   restart crash    as if the game were killed at the end of a frame: whatever was not yet
//                    handed to the writer is dropped (what was handed over is written, as the
//                    moment a kill takes would let it be), then start again the same way
#include <cstdio>

#include "app/QaRunner.h"
#include "platform/app/Application.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"

namespace corner {
namespace {

using namespace engine;

bool Restart(const QaLine& line, std::string& error) {
    const auto& w = line.words;
    const bool crash = w.size() == 2 && w[1] == "crash";
    if (w.size() > 2 || (w.size() == 2 && !crash)) {
        error = "usage: restart | restart crash";
        return false;
    }
    PreferencesStore& prefs = PreferencesStore::Current();
    const auto file = prefs.path();
    if (file.empty()) {
        error = "the preferences have no file to start again from";
        return false;
    }
    if (crash) {
        prefs.Abandon();
    } else {
        World::Get().RunQuit();
        if (!prefs.Flush()) Log::Error("restart: the player's data could not be saved");
    }
    // The process ends: every object goes, and what their destroy events write is never saved.
    Engine::Get().Reset();
    PreferencesStore::Current().Abandon();
    Application::ClearQuitRequest();
    Input::Reset();

    // A new start on the same folder.
    PreferencesStore::Open(file);
    const auto& list = SceneManager::buildList();
    if (list.empty() || !SceneManager::LoadSceneNow(list.front())) {
        error = "the first scene of the build list did not load";
        return false;
    }
    std::printf("restart%s: started again on '%s'\n", crash ? " crash" : "",
                file.parent_path().string().c_str());
    std::fflush(stdout);
    return true;
}

const bool registered = [] {
    RegisterQaCommand("restart",
                      [](QaContext&, const QaLine& line, std::string& error) {
                          return Restart(line, error);
                      });
    return true;
}();

} // namespace
} // namespace corner
