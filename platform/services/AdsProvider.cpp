#include "platform/services/AdsProvider.h"

#include "platform/loop/MainThreadQueue.h"

namespace engine {

AdsProvider::Pending AdsProvider::MakePending(RewardCallback callback, Object* owner) {
    return Pending{std::move(callback), Ref<Object>(owner), owner != nullptr};
}

void AdsProvider::Deliver(Pending pending, bool completed) {
    MainThreadQueue::Get().Post([p = std::move(pending), completed] {
        // The owner is checked here, on the main thread, where objects are destroyed.
        if (p.owned && !p.owner) return;
        if (p.callback) p.callback(completed);
    });
}

} // namespace engine
