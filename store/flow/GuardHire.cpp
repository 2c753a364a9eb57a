/*
 * Connects the guard's price, object and button to the shared one-time purchase. The two
 * registered methods only forward to the base class, which does the buying and the hiding of the
 * panel.
 */
#include "store/flow/GuardHire.h"

#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(GuardHire) {
    t.Field("hireButton", &GuardHire::hireButton);
    t.Field("guard", &GuardHire::guard);
    t.Field("guardHirePrice", &GuardHire::guardHirePrice);
    t.Method("HireGuard", &GuardHire::HireGuard);
    t.Method("HideNotEnoughCoinsPanel", &GuardHire::HideNotEnoughCoinsPanel);
}

// Too few coins: the panel shows for 2 s.
GuardHire::GuardHire() : OneTimePurchase({GuardKey, "Guard hired successfully!", true, false}) {}

void GuardHire::HireGuard() { Purchase(); }

void GuardHire::HideNotEnoughCoinsPanel() { HidePanel(); }

} // namespace store
