#pragma once
// Turns an object a whole turn about its local up axis every frame. A full turn leaves it looking
// the same; the scenes keep it as it was authored.
#include "platform/object/Component.h"

namespace store {

class rotation : public engine::Behaviour {
    CORNER_COMPONENT(rotation, engine::Behaviour)
public:
    engine::Ref<engine::Transform> head;

    void Update() override;
};

} // namespace store
