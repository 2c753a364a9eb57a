#pragma once
// Buys the music box once for a fixed price; the purchase is remembered across restarts.
#include "store/flow/OneTimePurchase.h"

namespace store {

class MusicBoxPurchase : public OneTimePurchase {
    CORNER_COMPONENT(MusicBoxPurchase, OneTimePurchase)
public:
    static constexpr const char* MusicBoxKey = "MusicBoxBought";

    MusicBoxPurchase();

    engine::Ref<engine::GameObject> musicBox;
    engine::Ref<engine::Button> buyButton;
    float musicBoxPrice = 4500;

    void BuyMusicBox();

protected:
    float Price() const override { return musicBoxPrice; }
    engine::Ref<engine::GameObject> Item() const override { return musicBox; }
    engine::Ref<engine::Button> BuyButton() const override { return buyButton; }
    void OnBuyPressed() override { BuyMusicBox(); }
};

} // namespace store
