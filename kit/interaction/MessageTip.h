#pragma once
// MessageTip: a key tip shown with a hint — the input whose bound key is shown and the text
// beside it. Interactive items carry a list of them; the game manager's ShowHint draws them.
#include <string>

#include "platform/object/FieldTraits.h"

namespace Corvane {

struct MessageTip {
    std::string InputString;
    std::string KeyMessage;
    static void Reflect(engine::RecordBuilder<MessageTip>& b) {
        b.Field("InputString", &MessageTip::InputString);
        b.Field("KeyMessage", &MessageTip::KeyMessage);
    }
};

} // namespace Corvane
