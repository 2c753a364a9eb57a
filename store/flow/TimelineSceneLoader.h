#pragma once
// The intro scene: waits for the cut-scene to run its length, then loads the menu; the skip
// button leaves at once.
#include <string>

#include "platform/object/Component.h"
#include "platform/services/Timeline.h"
#include "platform/ui/Button.h"

namespace store {

class TimelineSceneLoader : public engine::Behaviour {
    CORNER_COMPONENT(TimelineSceneLoader, engine::Behaviour)
public:
    engine::Ref<engine::Timeline> timeline;
    std::string sceneName = "Main";
    engine::Ref<engine::Button> skipButton;

    void Start() override;
    void SkipTimeline();
    void LoadScene();

private:
    engine::Sequence WaitForTimeline();
};

} // namespace store
