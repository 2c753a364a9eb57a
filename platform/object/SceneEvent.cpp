/*
 * Fires an event in two stages: first the persistent calls, looked up by method name on their
 * target, then the listeners added from code. A listener may have an owner, and it drops out once
 * that owner is destroyed.
 */
#include "platform/object/SceneEvent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/object/TypeInfo.h"

namespace engine {

int SceneEvent::AddListener(std::function<void()> listener, Object* owner) {
    return AddListener([l = std::move(listener)](const Variant&) { l(); }, owner);
}

int SceneEvent::AddListener(std::function<void(const Variant&)> listener, Object* owner) {
    int id = nextId_++;
    // The last value records whether an owner was given, so a destroyed owner can be told from
    // none at all.
    listeners_.push_back({id, std::move(listener), Ref<Object>(owner), owner != nullptr});
    return id;
}

void SceneEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

int SceneEvent::listenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                          [](const Listener& l) { return !l.owned || l.owner; }));
}

void SceneEvent::Invoke(const Variant& value) {
    for (size_t i = 0; i < persistent.size(); ++i) {
        auto call = persistent[i]; // a call may change this event
        Object* target = call.target.get();
        if (!target) continue;
        const MethodInfo* m = target->GetType().FindMethod(call.method);
        if (!m) {
            Log::Warning("Event call " + target->GetType().name + "." + call.method +
                         " has no such method.");
            continue;
        }
        // An argument stored with the call wins; the invoked value is used only when there is
        // none.
        m->call(*target, call.argument.IsNone() ? value : call.argument);
    }
    std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
    // Iterates over a copy, so listeners added during the calls wait for the next Invoke.
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
        // Checked again because an earlier listener may have destroyed this owner.
        if (l.owned && !l.owner) continue;
        l.fn(value);
    }
}

} // namespace engine
