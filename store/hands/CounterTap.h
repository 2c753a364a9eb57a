#pragma once
// Taps on things at the counter: the primary mouse button going down this frame, and the first
// touch beginning this frame, each at its own screen position.
#include <functional>

#include "platform/core/Vector2.h"
#include "platform/object/GameObject.h"

namespace store {

// Calls `handle` once per source that reports a tap this frame.
void ForEachTap(const std::function<void(engine::Vector2)>& handle);
// True when a ray from the main camera through `screen` first hits a collider of `target`.
bool TapHits(engine::Vector2 screen, const engine::GameObject& target);

} // namespace store
