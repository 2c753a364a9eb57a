#pragma once
// One live binding of an input name to a key, with the menu button of its row.
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"

namespace Corvane::Configuration {

struct InputMap {
    InputMap(std::string input, engine::KeyCode key, engine::Button* btn)
        : Input(std::move(input)), Key(key), InputButton(btn) {}

    std::string Input;
    engine::KeyCode Key = engine::KeyCode::None;
    engine::Ref<engine::Button> InputButton;
};

} // namespace Corvane::Configuration
