#pragma once
// The kit's scene-wide components (the input controller, the script registry, later the save
// handler, the objective manager, the game manager...) are found through Singleton<T>::Instance()
// instead of scene references. A component derives from its engine base and from Singleton<Self>:
//   class InputController : public engine::Behaviour, public Singleton<InputController> { ... };
// The instance is looked up on first use and again after its object was destroyed, so the next
// scene's component is found anew.
#include <typeinfo>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace Corvane {

template <class T> class Singleton {
public:
    // The live component of type T, or null (logged once until one exists again); callers skip
    // their work when it is null. With several live ones the first in scene order is taken and the
    // mistake is logged.
    static T* Instance() {
        if (T* found = instance_.get()) return found;
        std::vector<T*> live = engine::FindObjectsOfType<T>();
        if (!live.empty()) {
            instance_ = engine::Ref<T>(live.front());
            missingReported_ = false;
            if (live.size() > 1)
                engine::Log::Error("[Singleton] Something went really wrong - there should never be "
                                   "more than 1 singleton! Reopening the scene might fix it.");
            return live.front();
        }
        if (!missingReported_) {
            missingReported_ = true;
            engine::Log::Error(
                "[Singleton] Something went really wrong - specified Singleton does not found!");
        }
        return nullptr;
    }

    // Whether an instance has been found and is still alive (does not search).
    static bool IsInitialized() { return instance_.get() != nullptr; }

protected:
    Singleton() = default;

private:
    static inline engine::Ref<T> instance_;
    static inline bool missingReported_ = false;
};

} // namespace Corvane
