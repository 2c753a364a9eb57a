#pragma once
// TipsManager: rotating gameplay tips on a loading or menu screen, every TipTime seconds.
// A cycle shows each tip at most once; a draw that hits a tip already shown shows tip 0 instead
// (so tip 0 comes up more often), and once every tip was shown the cycle starts over.
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Text;
}

namespace Corvane {

class TipsManager : public engine::Behaviour {
    CORNER_COMPONENT(TipsManager, engine::Behaviour)
public:
    std::vector<std::string> Tips;
    engine::Ref<engine::Text> TipsText;
    std::string TipPrefix;
    float TipTime = 5;
    std::vector<int> tipsCache;

    void OnEnable() override;
    void Update() override;
    void ChangeTip();
    void ResetInvoke();
    int GetTipNumber();
};

} // namespace Corvane
