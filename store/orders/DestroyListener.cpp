#include "store/orders/DestroyListener.h"

#include "platform/object/GameObject.h"
#include "platform/scene/Reflect.h"

namespace store {

CORNER_REGISTER(DestroyListener) { t.Field("index", &DestroyListener::index); }

void DestroyListener::Initialize(int newIndex, std::function<void(int)> callback,
                                 std::function<int(const engine::GameObject&)> currentIndex) {
    index = newIndex;
    onDestroyCallback = std::move(callback);
    currentIndex_ = std::move(currentIndex);
}

void DestroyListener::OnDestroy() {
    if (currentIndex_) index = currentIndex_(gameObject());
    if (onDestroyCallback) onDestroyCallback(index);
}

} // namespace store
