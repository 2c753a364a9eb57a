#pragma once
// A scene event: persistent calls set in the scene ({target, method, argument}) plus listeners
// added by code. Copying an event (Instantiate) copies the persistent calls only; a listener owned
// by a destroyed component is dropped.
#include <functional>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/object/Variant.h"

namespace engine {

class SceneEvent {
public:
    struct PersistentCall {
        Ref<Object> target;
        std::string method;
        Variant argument; // none: the event's own value is passed, if it has one
    };

    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : persistent(other.persistent) {}
    SceneEvent& operator=(const SceneEvent& other) {
        persistent = other.persistent;
        return *this;
    }

    int AddListener(std::function<void()> listener, Object* owner = nullptr);
    int AddListener(std::function<void(const Variant&)> listener, Object* owner = nullptr);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const;

    // Persistent calls first, in order, then listeners in the order added.
    void Invoke(const Variant& value = {});

    std::vector<PersistentCall> persistent;

private:
    struct Listener {
        int id;
        std::function<void(const Variant&)> fn;
        Ref<Object> owner;
        bool owned;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

} // namespace engine
