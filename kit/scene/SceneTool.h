#pragma once
// SceneTool: the kit's background scene switch. LoadSceneAsync loads with activation held back
// and sets LoadingDone when the load waits at its activation point (once set it stays set for
// the process, so a later held-back load passes its readiness wait at once); LoadSceneAsyncSwitch
// switches as soon as it can. The sequences run on the caller's component.
//
// The engine builds a staged scene in one end-of-frame step, and loads replace the active scene:
// an additive load is loaded single, with a warning.
#include <memory>
#include <string>

#include "platform/object/Sequence.h"

namespace engine {
class AsyncOperation;
}

namespace Corvane::Scene {

enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };
enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneTool {
public:
    static inline ThreadPriority threadPriority = ThreadPriority::High;
    static inline bool LoadingDone = false;
    static inline std::shared_ptr<engine::AsyncOperation> async;

    static engine::Sequence LoadSceneAsync(std::string scene, LoadSceneMode loadSceneMode);
    static engine::Sequence LoadSceneAsync(int scene, LoadSceneMode loadSceneMode);
    static engine::Sequence LoadSceneAsyncSwitch(std::string scene);
    static engine::Sequence LoadSceneAsyncSwitch(int scene);
    static void AllowSceneActivation();
    static std::string GetCurrentScene();

private:
    static bool begin(std::shared_ptr<engine::AsyncOperation> op, LoadSceneMode mode,
                      const std::string& label);
    static engine::Sequence waitHeld();
    static engine::Sequence waitSwitch();
};

} // namespace Corvane::Scene
