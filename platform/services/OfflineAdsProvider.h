#pragma once
// The provider used when no advertising SDK is present (desktop, headless, tests by default). An
// interstitial shows nothing and logs "Ads: interstitial". A rewarded video shows a placeholder
// for `placeholderSeconds` of real time — isShowingRewarded() is true meanwhile, so the UI can
// draw "Video playing…" over the game — and then answers true. Skip() ends it early with false.
#include <optional>

#include "platform/services/AdsProvider.h"

namespace engine {

class OfflineAdsProvider final : public AdsProvider {
public:
    float placeholderSeconds = 2.0f;

    void ShowInterstitial() override;
    // A request while a placeholder is already showing is answered false at once.
    void ShowRewardedVideo(RewardCallback onFinished, Object* owner = nullptr) override;
    bool isShowingRewarded() const override { return pending_.has_value(); }
    void Update() override;

    // Real seconds until the placeholder completes (0 when none is showing).
    float rewardedTimeLeft() const;
    // The player closed the placeholder: it answers false.
    void Skip();
    // Forgets a showing placeholder without answering (tests).
    void Reset() { pending_.reset(); }

private:
    std::optional<Pending> pending_;
    double endsAt_ = 0;
};

} // namespace engine
