#pragma once
// The main menu: the coin balance, Play with its loading bar, the rewarded video, the privacy
// page, more games and rate us.
#include <string>

#include "platform/object/Component.h"
#include "platform/ui/Image.h"
#include "store/flow/TextRef.h"

namespace store {

class GameManager : public engine::Behaviour {
    CORNER_COMPONENT(GameManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::Image> fillImage;
    TextRef percentageText;
    TextRef CoinsText;
    double Coins = 0;
    float fillSpeed = 0.1f;
    float targetFillAmount = 0.8f;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Menu buttons.
    void Play();
    void WatchVideo();
    void CompleteMethod(bool completed);
    void Privacy();
    void MoreGames();
    void RateUs();

private:
    engine::Sequence FillProgressBarAndLoadScene();
    void ShowCoins();
};

} // namespace store
