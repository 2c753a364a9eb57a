/*
 * Passes two events of a delivered object, an item taken and its destruction, to callbacks set
 * from outside. Initialize and OnItemTaken store the callbacks, and an empty one is skipped.
 */
#include "store/orders/DestroyListener.h"

#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(DestroyListener) {
    t.Field("index", &DestroyListener::index);
    t.Method("PackItemTaken", &DestroyListener::PackItemTaken);
}

void DestroyListener::Initialize(int newIndex, std::function<void(int)> callback,
                                 std::function<int(const engine::GameObject&)> currentIndex) {
    index = newIndex;
    onDestroyCallback = std::move(callback);
    currentIndex_ = std::move(currentIndex);
}

void DestroyListener::OnItemTaken(std::function<void(const engine::GameObject&, int)> callback) {
    itemTaken_ = std::move(callback);
}

void DestroyListener::PackItemTaken(int remaining) {
    if (itemTaken_) itemTaken_(gameObject(), remaining);
}

void DestroyListener::OnDestroy() {
    // Leaving the scene or quitting destroys every object: the paid delivery is not lost.
    const engine::Scene* scene = gameObject().scene();
    if (!scene || !scene->isLoaded()) return;
    // Asked before the callback runs: if the entry at 0 has gone, a pack given place 2 is now at
    // 1. OrderPanel answers -1 for a pack it no longer lists and ignores that index when clearing.
    if (currentIndex_) index = currentIndex_(gameObject());
    if (onDestroyCallback) onDestroyCallback(index);
}

} // namespace store
