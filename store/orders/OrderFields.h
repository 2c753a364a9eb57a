/*
 * Gives the panel classes their reflected field and method names while the data itself lives in
 * OrderPanel. A panel calls one of the two field functions with its own TypeBuilder, and either
 * one finishes by adding the shared methods, so RegisterPanelMethods needs no separate call.
 */
#pragma once
// Registration of the order panels: the two groups list their fields in different orders and
// spell the balance fields differently. Included by the panels' source files only.
#include "platform/object/Reflect.h"
#include "store/orders/OrderPanel.h"
#include "store/shelves/InheritedField.h"

namespace store {

// These names are resolved on Panel, so each panel type must reach the four methods publicly,
// inherited or its own.
template <class Panel> void RegisterPanelMethods(engine::TypeBuilder<Panel>& t) {
    t.Method("BuyItem", &Panel::BuyItem);
    t.Method("IncreaseAmount", &Panel::IncreaseAmount);
    t.Method("DecreaseAmount", &Panel::DecreaseAmount);
    t.Method("ClearStoredKeysForObject", &Panel::ClearStoredKeysForObject);
}

template <class Panel> void RegisterListeningPanelFields(engine::TypeBuilder<Panel>& t) {
    // Turns a pointer to an OrderPanel member into the form this Panel's builder takes, so every
    // entry still refers to the base class storage.
    auto as = [](auto member) { return InheritedField<Panel>(member); };
    t.Field("unitPriceText", as(&OrderPanel::unitPriceText));
    t.Field("amountText", as(&OrderPanel::amountText));
    t.Field("totalPriceText", as(&OrderPanel::totalPriceText));
    t.Field("plusButton", as(&OrderPanel::plusButton));
    t.Field("minusButton", as(&OrderPanel::minusButton));
    t.Field("buyButton", as(&OrderPanel::buyButton));
    // "CoinsText" and "Coins" here reach the same members as "coinsText" and "coins" in the
    // keeping group; data saved under one spelling does not match the other.
    t.Field("CoinsText", as(&OrderPanel::coinsText));
    t.Field("successMessageText", as(&OrderPanel::successMessageText));
    t.Field("notEnoughCoinsPanel", as(&OrderPanel::notEnoughCoinsPanel));
    t.Field("maxAmountMessageText", as(&OrderPanel::maxAmountMessageText));
    t.Field("unitPrice", as(&OrderPanel::unitPrice));
    // OrderPanel::Start replaces amount, coins and itemKey with values from the preferences, the
    // wallet and the object's name, so what is set through these fields does not outlast it.
    t.Field("amount", as(&OrderPanel::amount));
    t.Field("Coins", as(&OrderPanel::coins));
    t.Field("objectToActivate", as(&OrderPanel::objectToActivate));
    t.Field("positions", as(&OrderPanel::positions));
    t.Field("itemKey", as(&OrderPanel::itemKey));
    t.Field("activeObjects", as(&OrderPanel::activeObjects));
    RegisterPanelMethods(t);
}

template <class Panel> void RegisterKeepingPanelFields(engine::TypeBuilder<Panel>& t) {
    auto as = [](auto member) { return InheritedField<Panel>(member); };
    t.Field("unitPriceText", as(&OrderPanel::unitPriceText));
    t.Field("amountText", as(&OrderPanel::amountText));
    t.Field("totalPriceText", as(&OrderPanel::totalPriceText));
    t.Field("coinsText", as(&OrderPanel::coinsText));
    t.Field("successMessageText", as(&OrderPanel::successMessageText));
    t.Field("maxAmountMessageText", as(&OrderPanel::maxAmountMessageText));
    t.Field("plusButton", as(&OrderPanel::plusButton));
    t.Field("minusButton", as(&OrderPanel::minusButton));
    t.Field("buyButton", as(&OrderPanel::buyButton));
    t.Field("notEnoughCoinsPanel", as(&OrderPanel::notEnoughCoinsPanel));
    t.Field("objectToActivate", as(&OrderPanel::objectToActivate));
    // Read by index, one spot for each pack: an order of 3 uses entries 0, 1 and 2, and an unset
    // spot is skipped with a warning.
    t.Field("positions", as(&OrderPanel::positions));
    t.Field("unitPrice", as(&OrderPanel::unitPrice));
    t.Field("amount", as(&OrderPanel::amount));
    t.Field("coins", as(&OrderPanel::coins));
    t.Field("itemKey", as(&OrderPanel::itemKey));
    // In this group the stored entries are numbered by lastOrder_, not by this list, which also
    // keeps packs of earlier orders.
    t.Field("activeObjects", as(&OrderPanel::activeObjects));
    RegisterPanelMethods(t);
}

} // namespace store
