#pragma once
// A menu helper: a button's event calls LoadScene with a scene name of the build list, so menus can
// link to each other as scene data alone.
#include <string>

#include "platform/object/Component.h"

namespace engine {

class SceneLink : public Behaviour {
    CORNER_COMPONENT(SceneLink, Behaviour)
public:
    // Loads the named scene at the end of the frame; a name the build list lacks is logged.
    void LoadScene(const std::string& sceneName);
};

} // namespace engine
