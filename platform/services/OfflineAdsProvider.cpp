/*
 * Stands in for an ad SDK by holding one pending request and the real time at which it ends.
 * Update, polled each frame, answers true once that time has come, while Skip answers false
 * sooner.
 */
#include "platform/services/OfflineAdsProvider.h"

#include "platform/core/Log.h"
#include "platform/object/Time.h"

namespace engine {

void OfflineAdsProvider::ShowInterstitial() { Log::Info("Ads: interstitial"); }

void OfflineAdsProvider::ShowRewardedVideo(RewardCallback onFinished, Object* owner) {
    if (pending_) {
        Log::Warning("Ads: a rewarded video is already showing; this one answers false");
        Deliver(MakePending(std::move(onFinished), owner), false);
        return;
    }
    Log::Info("Ads: rewarded video (placeholder)");
    pending_ = MakePending(std::move(onFinished), owner);
    // Real time, so a slowed or paused game does not stretch the placeholder.
    endsAt_ = Time::realtimeSinceStartupAsDouble() + placeholderSeconds;
}

void OfflineAdsProvider::Update() {
    // The tiny tolerance lets a clock that lands a rounding error short of the end still finish
    // this frame.
    if (!pending_ || Time::realtimeSinceStartupAsDouble() < endsAt_ - 1e-9) return;
    Pending p = std::move(*pending_);
    // Moving the value out leaves the optional engaged, so without this the video would still
    // count as showing.
    pending_.reset();
    Deliver(std::move(p), true);
}

float OfflineAdsProvider::rewardedTimeLeft() const {
    if (!pending_) return 0;
    double left = endsAt_ - Time::realtimeSinceStartupAsDouble();
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

void OfflineAdsProvider::Skip() {
    if (!pending_) return;
    Pending p = std::move(*pending_);
    pending_.reset();
    Deliver(std::move(p), false);
}

} // namespace engine
