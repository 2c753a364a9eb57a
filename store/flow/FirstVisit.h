#pragma once
// Something a player meets only until it has been done once: the first-visit guide, the
// controls card. At scene start `target` is put away when the int `prefKey` is 1; otherwise
// the scene's state stands. Done() (a button or a scene event) stores the key as 1, saves and
// puts the target away, so it is not shown again, also after a restart.
#include <string>

#include "platform/object/Component.h"

namespace store {

class FirstVisit final : public engine::Behaviour {
    CORNER_COMPONENT(FirstVisit, engine::Behaviour)
public:
    std::string prefKey;
    engine::Ref<engine::GameObject> target;

    void Awake() override;
    void Done();
};

} // namespace store
