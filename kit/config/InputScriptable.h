#pragma once
// The authored input map: every input name the kit asks for with its default key, and whether a
// stored binding that differs from the default is overwritten by it. A data asset
// (assets/data/InputMap.json).
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/scene/DataAsset.h"

namespace Corvane::Configuration {

struct InputMaper {
    std::string InputName;
    engine::KeyCode DefaultKey = engine::KeyCode::None;

    static void Reflect(engine::RecordBuilder<InputMaper>& b) {
        b.Field("InputName", &InputMaper::InputName);
        b.Field("DefaultKey", &InputMaper::DefaultKey);
    }
};

class InputScriptable : public engine::DataAsset {
    CORNER_DATA_ASSET(InputScriptable)
public:
    bool RewriteConfig = false;
    std::vector<InputMaper> inputMap;
};

} // namespace Corvane::Configuration
