#pragma once
// Keeps a set of buy buttons locked until the balance at scene start reaches the threshold.
#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/Button.h"
#include "store/flow/TextRef.h"

namespace store {

class ProductManager : public engine::Behaviour {
    CORNER_COMPONENT(ProductManager, engine::Behaviour)
public:
    TextRef coinsText;
    TextRef unlockMessageText;
    double coins = 0;
    int unlockThreshold = 5000;
    std::vector<engine::Ref<engine::Button>> buyButtons;
    bool productsUnlocked = false;

    void Start() override;
    // Re-runs the unlock test on the balance held; the text is left alone.
    void UpdateCoinText();
    bool SpendCoins(float coinAmount);
    // SpendCoins for buttons and scene events, which call it by name and drop the result.
    void SpendCoinsFromEvent(float coinAmount);

private:
    void LockAllProducts();
    void UnlockAllProducts();
    void TryUnlock();
    void ShowCoins();
    engine::Sequence ShowUnlockMessage();
};

} // namespace store
