#pragma once
// A good on the counter. It owns its product's sale price (stored, with a default written on
// first use, and set by the player on the product's slider); a tap adds the price to the amount
// due, removes the good, and after the second good shows the customer's ATM card.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Vector2.h"
#include "platform/object/Component.h"
#include "platform/ui/Slider.h"
#include "store/flow/TextRef.h"

namespace store {

class ItemClickHandler : public engine::Behaviour {
    CORNER_COMPONENT(ItemClickHandler, engine::Behaviour)
public:
    struct Product {
        const char* key;
        float defaultPrice;
        float sliderMin;
        float sliderMax;
    };
    // In the order of the product flags.
    static const Product Products[8];
    static constexpr const char* DefaultPriceKey = "DefaultPrice";

    TextRef autoSumText;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Slider> appleSlider, avocadoSlider, milkSlider, beerSlider, eggSlider,
        pineappleSlider, orangeSlider, bananaSlider;
    TextRef applePriceText, avocadoPriceText, milkPriceText, beerPriceText, eggPriceText,
        pineapplePriceText, orangePriceText, bananaPriceText;
    bool isApple = false, isAvocado = false, isMilk = false, isBeer = false, isEgg = false,
         isPineapple = false, isOrange = false, isBanana = false;
    engine::Ref<engine::GameObject> atmCard;
    // Shared by every good and kept for the whole run, across scene loads.
    static inline int destroyedItemCount = 0;
    static inline float totalPrice = 0;
    float itemPrice = 0;
    std::string priceKey;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetCustomPrice(float price);
    void HandleClick(engine::Vector2 screenPosition);

private:
    struct Slot {
        bool* flag;
        engine::Ref<engine::Slider>* slider;
        TextRef* priceText;
    };
    std::vector<Slot> Slots();
    void RefreshPriceText();

    bool tapped_ = false;
    std::vector<std::pair<engine::Ref<engine::Slider>, int>> listeners_;
};

} // namespace store
