#pragma once
// Base of everything a Ref can point at: scene objects, components and loaded assets.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class TypeInfo;
class Object;

namespace detail {
// Shared by an object and every Ref to it; the object clears `target` when it is freed, so a
// Ref reads as empty from then on.
struct Handle {
    Object* target = nullptr;
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }
    const std::shared_ptr<detail::Handle>& handle() const { return handle_; }

    // The reflected type of this object (scene-file name, fields, callable methods).
    virtual const TypeInfo& GetType() const = 0;

    // Assets and scene objects have a name; a component's name is its object's name.
    virtual const std::string& name() const = 0;

private:
    std::shared_ptr<detail::Handle> handle_;
    int instanceId_;
};

} // namespace engine
