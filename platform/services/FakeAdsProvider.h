#pragma once
// A provider for tests: counts what was asked and answers rewarded videos when the test says so
// (or at once, with `autoAnswer`). Answers go through the main-thread queue like real ones, so
// they arrive in the next frame's step 4.
#include <deque>
#include <optional>

#include "platform/services/AdsProvider.h"

namespace engine {

class FakeAdsProvider final : public AdsProvider {
public:
    // When set, every rewarded video is answered with this at once.
    std::optional<bool> autoAnswer;

    void ShowInterstitial() override { ++interstitials_; }
    void ShowRewardedVideo(RewardCallback onFinished, Object* owner = nullptr) override;
    bool isShowingRewarded() const override { return !waiting_.empty(); }

    int interstitialCount() const { return interstitials_; }
    int rewardedCount() const { return rewarded_; }
    int waitingCount() const { return static_cast<int>(waiting_.size()); }
    // Answers the oldest waiting video: true = watched, false = failed or skipped. False when
    // nothing waits.
    bool Finish(bool completed);

private:
    std::deque<Pending> waiting_;
    int interstitials_ = 0;
    int rewarded_ = 0;
};

} // namespace engine
