#pragma once
// Sits on a delivered object and tells its order panel what becomes of it: a shelf took one of
// its items (so the panel keeps how many are left, and forgets the pack once it is used up), or
// the object was destroyed in play. Destruction by a scene unload or the quit is no loss: the
// delivery stays stored and comes back at the next start.
#include <functional>

#include "platform/object/Component.h"

namespace store {

class DestroyListener final : public engine::Behaviour {
    CORNER_COMPONENT(DestroyListener, engine::Behaviour)
public:
    std::function<void(int)> onDestroyCallback;
    int index = 0; // the object's place in its panel's list

    // `currentIndex`, when given, is asked for the object's place at the moment it is
    // destroyed: entries before it may have gone since, so the place given here can be stale.
    void Initialize(int index, std::function<void(int)> callback,
                    std::function<int(const engine::GameObject&)> currentIndex = {});
    // Called with the number of items still in the pack after a shelf took one.
    void OnItemTaken(std::function<void(const engine::GameObject&, int)> callback);

    // The message a shelf sends to a pack when it unpacks one of its items.
    void PackItemTaken(int remaining);
    void OnDestroy() override;

private:
    std::function<int(const engine::GameObject&)> currentIndex_;
    std::function<void(const engine::GameObject&, int)> itemTaken_;
};

} // namespace store
