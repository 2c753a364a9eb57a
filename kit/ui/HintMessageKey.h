#pragma once
// HintMessageKey: one key tip of a hint (the game manager's ShowHint): the key-name and the
// mouse-button presentations, and the text beside them.
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Text;
}

namespace Corvane {

class HintMessageKey : public engine::Behaviour {
    CORNER_COMPONENT(HintMessageKey, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> NormalKey;
    engine::Ref<engine::GameObject> MouseKey;
    engine::Ref<engine::Text> MessageText;
};

} // namespace Corvane
