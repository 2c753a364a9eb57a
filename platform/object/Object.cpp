/*
 * Gives each object a running instance id and a shared handle that is cleared on destruction.
 */
#include "platform/object/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : handle_(std::make_shared<detail::Handle>()), instanceId_(g_nextInstanceId++) {
    handle_->target = this;
}

Object::~Object() { handle_->target = nullptr; }

} // namespace engine
