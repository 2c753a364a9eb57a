/*
 * Registers the names under which a scene's loading-screen entry is stored in data.
 */
#include "kit/scene/SceneInfo.h"

namespace Corvane {

void SceneInfo::Reflect(engine::RecordBuilder<SceneInfo>& b) {
    b.Field("SceneName", &SceneInfo::SceneName);
    b.Field("SceneDescription", &SceneInfo::SceneDescription);
    b.Field("Background", &SceneInfo::Background);
}

} // namespace Corvane
