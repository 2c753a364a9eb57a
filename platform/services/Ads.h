#pragma once
// The process-wide advertising provider. Game code calls through here:
//   engine::Ads::ShowRewardedVideo([this](bool completed) { CompleteMethod(completed); }, this);
// Without SetProvider the OfflineAdsProvider answers.
#include "platform/services/AdsProvider.h"
#include "platform/services/OfflineAdsProvider.h"

namespace engine {

class Ads {
public:
    static AdsProvider& Current();
    // The provider to use from now on (not owned); null goes back to the offline one.
    static void SetProvider(AdsProvider* provider);
    static OfflineAdsProvider& Offline();

    static void ShowInterstitial() { Current().ShowInterstitial(); }
    static void ShowRewardedVideo(RewardCallback onFinished, Object* owner = nullptr) {
        Current().ShowRewardedVideo(std::move(onFinished), owner);
    }
    static bool isShowingRewarded() { return Current().isShowingRewarded(); }

    // The ServicesSystem calls this once a frame: the current provider, and the offline one
    // if a placeholder it showed is still running after a switch.
    static void Update();
};

} // namespace engine
