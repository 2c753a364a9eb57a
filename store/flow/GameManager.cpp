/*
 * Runs the menu: it shows the wallet's balance, offers a rewarded video and fills a loading bar
 * before the gameplay scene opens. The Wallet holds the balance and Coins is only a copy for
 * display. Update reads it back each frame, so a reward added by CompleteMethod appears without a
 * further call.
 */
#include "store/flow/GameManager.h"

#include "platform/app/Application.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Ads.h"
#include "store/flow/LoadingBar.h"
#include "store/flow/StoreSettings.h"
#include "store/flow/Wallet.h"

namespace store {

CORNER_REGISTER(GameManager) {
    t.Field("loadingPanel", &GameManager::loadingPanel);
    t.Field("fillImage", &GameManager::fillImage);
    t.Field("percentageText", &GameManager::percentageText);
    t.Field("CoinsText", &GameManager::CoinsText);
    t.Field("Coins", &GameManager::Coins);
    t.Field("fillSpeed", &GameManager::fillSpeed);
    t.Field("targetFillAmount", &GameManager::targetFillAmount);
    t.Method("Play", &GameManager::Play);
    t.Method("WatchVideo", &GameManager::WatchVideo);
    t.Method("CompleteMethod", &GameManager::CompleteMethod);
    t.Method("Privacy", &GameManager::Privacy);
    t.Method("MoreGames", &GameManager::MoreGames);
    t.Method("RateUs", &GameManager::RateUs);
}

void GameManager::Start() {
    // Only a first run writes the opening balance; later starts read the stored one, so a
    // returning player's coins are not overwritten.
    if (!Wallet::HasCash()) {
        Coins = Wallet::FirstRunCoins;
        Wallet::Write(Coins, true);
    } else {
        Coins = Wallet::Read();
    }
    ShowCoins();
}

void GameManager::Update() {
    Coins = Wallet::Read(0);
    ShowCoins();
}

void GameManager::OnApplicationQuit() {
    engine::Ads::ShowInterstitial();
    engine::Application::Quit();
}

void GameManager::Play() {
    engine::Ads::ShowInterstitial();
    if (loadingPanel) loadingPanel->SetActive(true);
    StartSequence(FillProgressBarAndLoadScene());
}

void GameManager::WatchVideo() {
    engine::Ads::ShowRewardedVideo([this](bool completed) { CompleteMethod(completed); }, this);
}

void GameManager::CompleteMethod(bool completed) {
    // Nothing is paid unless the video is reported as completed.
    if (completed) Wallet::AddReward();
}

void GameManager::Privacy() {
    engine::Application::OpenURL(StoreSettings::Load().privacyPolicyUrl);
}

// Their pages are not configured: the browser is asked for an empty address, which does nothing.
void GameManager::MoreGames() { engine::Application::OpenURL(""); }
void GameManager::RateUs() { engine::Application::OpenURL(""); }

engine::Sequence GameManager::FillProgressBarAndLoadScene() {
    float fill = 0;
    // The clamp lands fill exactly on the target, which ends the loop; fillSpeed must be above 0
    // for that. At 0.1 per second up to 0.8 the bar takes about 8 seconds. The load starts only
    // afterwards, so the bar shows elapsed time, not loading progress.
    while (fill < targetFillAmount) {
        fill = engine::Mathf::Clamp(fill + fillSpeed * engine::Time::deltaTime(), 0.0f,
                                    targetFillAmount);
        ShowLoadingProgress(fillImage, percentageText, fill, *this);
        co_await engine::NextFrame();
    }
    engine::SceneManager::LoadScene("GamePlay");
}

void GameManager::ShowCoins() { SetText(CoinsText, Wallet::Format(Coins), *this); }

} // namespace store
