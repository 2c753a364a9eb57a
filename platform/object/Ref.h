#pragma once
// Ref<T>: a weak handle to an object, component or asset. Reads as empty once the target has been
// destroyed; a default-constructed Ref is empty. Components hold Refs to other objects, never raw
// pointers, because anything may be destroyed between two frames.
#include <memory>
#include <type_traits>

#include "platform/object/Object.h"

namespace engine {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) handle_ = static_cast<const Object*>(target)->handle();
    }
    Ref(T& target) : handle_(static_cast<const Object&>(target).handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!handle_ || !handle_->target) return nullptr;
        // The handle was taken from a T, so the stored Object is a T.
        return static_cast<T*>(static_cast<Object*>(handle_->target));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // True when this Ref was set to an object that has since been destroyed.
    bool IsDangling() const { return handle_ && !handle_->target; }
    void Reset() { handle_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    std::shared_ptr<detail::Handle> handle_;
};

} // namespace engine
