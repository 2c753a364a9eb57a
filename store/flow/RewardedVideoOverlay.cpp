/*
 * Keeps the overlay's visibility in step with whether a rewarded video is showing, and writes its
 * text; seconds are added only when the offline provider is the current one.
 */
#include "store/flow/RewardedVideoOverlay.h"

#include <cmath>

#include "platform/object/Reflect.h"
#include "platform/services/Ads.h"

namespace store {

CORNER_REGISTER(RewardedVideoOverlay) {
    t.Field("overlay", &RewardedVideoOverlay::overlay);
    t.Field("countdownText", &RewardedVideoOverlay::countdownText);
    t.Method("Skip", &RewardedVideoOverlay::Skip);
}

void RewardedVideoOverlay::Skip() {
    // With another provider current, the button does nothing.
    if (&engine::Ads::Current() == &engine::Ads::Offline()) engine::Ads::Offline().Skip();
}

void RewardedVideoOverlay::Update() {
    const bool showing = engine::Ads::isShowingRewarded();
    if (overlay && overlay->activeSelf() != showing) overlay->SetActive(showing);
    if (!showing || !countdownText) return;
    const float left = engine::Ads::Offline().rewardedTimeLeft();
    std::string text = "Video playing...";
    // Rounded up: 1.2 seconds left reads 2, and the number goes once none are left.
    if (&engine::Ads::Current() == &engine::Ads::Offline() && left > 0)
        text += " " + std::to_string(static_cast<int>(std::ceil(left)));
    SetText(countdownText, text, *this);
}

} // namespace store
