#pragma once
// Hires the store's guard once for a fixed price; the hire is remembered across restarts.
#include "store/flow/OneTimePurchase.h"

namespace store {

class GuardHire : public OneTimePurchase {
    CORNER_COMPONENT(GuardHire, OneTimePurchase)
public:
    static constexpr const char* GuardKey = "GuardHired";

    GuardHire();

    engine::Ref<engine::Button> hireButton;
    engine::Ref<engine::GameObject> guard;
    float guardHirePrice = 5500;

    void HireGuard();
    void HideNotEnoughCoinsPanel();

protected:
    float Price() const override { return guardHirePrice; }
    engine::Ref<engine::GameObject> Item() const override { return guard; }
    engine::Ref<engine::Button> BuyButton() const override { return hireButton; }
    void OnBuyPressed() override { HireGuard(); }
};

} // namespace store
