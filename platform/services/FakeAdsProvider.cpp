/*
 * Answers rewarded videos through Deliver, either at once from autoAnswer or later, oldest first,
 * as Finish is called.
 */
#include "platform/services/FakeAdsProvider.h"

namespace engine {

void FakeAdsProvider::ShowRewardedVideo(RewardCallback onFinished, Object* owner) {
    ++rewarded_;
    Pending p = MakePending(std::move(onFinished), owner);
    // Tests whether a value is set, so an autoAnswer of false also answers at once.
    if (autoAnswer)
        Deliver(std::move(p), *autoAnswer);
    else
        waiting_.push_back(std::move(p));
}

bool FakeAdsProvider::Finish(bool completed) {
    if (waiting_.empty()) return false;
    Pending p = std::move(waiting_.front());
    waiting_.pop_front();
    Deliver(std::move(p), completed);
    return true;
}

} // namespace engine
