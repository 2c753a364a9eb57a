#pragma once
// One implementation for the store's one-off buys (the guard, the music box): they differ only in
// their price, key, object, button, success text and how the not-enough-coins panel behaves.
#include <string>

#include "platform/object/Component.h"
#include "platform/ui/Button.h"
#include "store/flow/TextRef.h"

namespace store {

class OneTimePurchase : public engine::Behaviour {
    CORNER_COMPONENT(OneTimePurchase, engine::Behaviour)
public:
    TextRef coinsText;
    TextRef priceText;
    TextRef successMessageText;
    engine::Ref<engine::GameObject> notEnoughCoinsPanel;
    double coins = 0;

    void Start() override;
    void Update() override;

protected:
    struct Setup {
        const char* key;         // the stored "bought" flag
        const char* successText; // shown for 2 s after a buy
        bool panelHidesItself;   // the panel goes after 2 s, or stays until a buy
        bool panelRequired;      // a missing panel is a scene error
    };
    explicit OneTimePurchase(Setup setup) : setup_(setup) {}

    // The buy's data, as the concrete class names it.
    virtual float Price() const { return 0; }
    virtual engine::Ref<engine::GameObject> Item() const { return {}; }
    virtual engine::Ref<engine::Button> BuyButton() const { return {}; }
    virtual void OnBuyPressed() {}

    void Purchase();
    void UpdateUI();
    void HidePanel();
    engine::Sequence ShowMessage(TextRef text);

private:
    void ShowBought();
    Setup setup_;
};

} // namespace store
