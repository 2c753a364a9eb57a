#pragma once
// The advertising interface the game calls: an interstitial (no answer) and a rewarded video that
// answers whether it was watched to the end. Providers: OfflineAdsProvider (the default, a short
// in-game placeholder), FakeAdsProvider (tests) and, on phones, an SDK adapter. Ads::Current()
// is the one in use.
//
// Answers always arrive on the main thread, in frame step 4 (the main-thread queue), never inside
// the call that asked; an answer whose owner has been destroyed by then is dropped.
#include <functional>

#include "platform/object/Ref.h"

namespace engine {

// True when the player watched the video to the end; false when it failed or was skipped.
using RewardCallback = std::function<void(bool completed)>;

class AdsProvider {
public:
    virtual ~AdsProvider() = default;

    // Shows an interstitial; the caller goes on at once.
    virtual void ShowInterstitial() = 0;
    // Shows a rewarded video and answers through `onFinished`. `owner` is the object the answer
    // belongs to (usually the calling component): when it is destroyed before the answer arrives,
    // the answer is dropped. Without an owner the answer always arrives.
    virtual void ShowRewardedVideo(RewardCallback onFinished, Object* owner = nullptr) = 0;
    // True while a rewarded video (or its placeholder) is on screen, so the UI can cover the game.
    virtual bool isShowingRewarded() const { return false; }
    // Called once a frame on the main thread (frame step 5).
    virtual void Update() {}

protected:
    // A request waiting for its answer.
    struct Pending {
        RewardCallback callback;
        Ref<Object> owner;
        bool owned = false;
    };
    static Pending MakePending(RewardCallback callback, Object* owner);
    // Queues the answer for the main thread; safe to call from any thread (SDK callbacks).
    static void Deliver(Pending pending, bool completed);
};

} // namespace engine
