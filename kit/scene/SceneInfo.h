#pragma once
// SceneInfo: what the loading screen shows for a scene: its name, a description, a picture.
#include <string>

#include "platform/object/Ref.h"
#include "platform/object/FieldTraits.h"
#include "platform/ui/Sprite.h"

namespace Corvane {

struct SceneInfo {
    std::string SceneName;
    std::string SceneDescription;
    engine::Ref<engine::Sprite> Background;

    SceneInfo() = default;
    SceneInfo(std::string name, std::string desc, engine::Sprite* sprite)
        : SceneName(std::move(name)), SceneDescription(std::move(desc)), Background(sprite) {}
    static void Reflect(engine::RecordBuilder<SceneInfo>& b);
};

} // namespace Corvane
