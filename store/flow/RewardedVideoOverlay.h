#pragma once
// Covers the screen while a rewarded video shows. Without an advertising SDK the offline
// provider plays a short placeholder; this is what the player sees of it.
#include "platform/object/Component.h"
#include "store/flow/TextRef.h"

namespace store {

class RewardedVideoOverlay : public engine::Behaviour {
    CORNER_COMPONENT(RewardedVideoOverlay, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> overlay;
    TextRef countdownText; // optional: "Video playing... 2"

    void Update() override;
    // The overlay's close button: the player gives up the video, which then pays nothing.
    void Skip();
};

} // namespace store
