#pragma once
// Sits on a delivered object and tells its order panel when the object is destroyed, so the
// panel can drop the object's stored entry.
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

    void OnDestroy() override;

private:
    std::function<int(const engine::GameObject&)> currentIndex_;
};

} // namespace store
