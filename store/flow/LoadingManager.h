#pragma once
// The first scene: fills a bar to 80%, then goes to the intro on the very first run and to the
// menu on every later one.
#include "platform/object/Component.h"
#include "platform/ui/Image.h"
#include "store/flow/TextRef.h"

namespace store {

class LoadingManager : public engine::Behaviour {
    CORNER_COMPONENT(LoadingManager, engine::Behaviour)
public:
    static constexpr const char* OpenedKey = "HasOpenedBefore";

    engine::Ref<engine::Image> loadingPanelImage;
    TextRef percentageText;
    float fillSpeed = 0.01f;
    bool sceneLoaded = false;

    void Start() override;
    void LoadAppropriateScene();

private:
    engine::Sequence FillProgressBarAndLoadScene();
};

} // namespace store
