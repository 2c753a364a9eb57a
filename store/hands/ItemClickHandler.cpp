/*
 * Runs one good from price setup to removal. Start finds the product by its flag, loads or creates
 * the stored price and ties the product's slider to SetCustomPrice; Update feeds taps to
 * HandleClick, which adds itemPrice to the running total and schedules the object's destruction.
 * The total and the count are static, so separate goods add to the same sale until the card is
 * shown. Start must run before SetCustomPrice, because it chooses priceKey.
 */
#include "store/hands/ItemClickHandler.h"

#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "store/hands/CounterTap.h"

namespace store {

using engine::PreferencesStore;

// Entry i must describe the same product as entry i of Slots, since Start uses one index for both.
// A new product needs an entry in each, in the same place.
const ItemClickHandler::Product ItemClickHandler::Products[8] = {
    {"ApplePrice", 26.8f, 26.0f, 33.5f}, {"AvocadoPrice", 48.5f, 48.5f, 53.5f},
    {"MilkPrice", 65.5f, 65.5f, 75.5f},  {"BeerPrice", 102.0f, 102.0f, 110.0f},
    {"EggPrice", 5.5f, 5.5f, 7.5f},      {"PineapplePrice", 25.5f, 25.5f, 27.5f},
    {"OrangePrice", 9.5f, 9.5f, 11.0f},  {"BananaPrice", 121.0f, 121.0f, 127.0f},
};

CORNER_REGISTER(ItemClickHandler) {
    using H = ItemClickHandler;
    t.Field("autoSumText", &H::autoSumText);
    t.Field("audioSource", &H::audioSource);
    t.Field("appleSlider", &H::appleSlider);
    t.Field("avocadoSlider", &H::avocadoSlider);
    t.Field("milkSlider", &H::milkSlider);
    t.Field("beerSlider", &H::beerSlider);
    t.Field("eggSlider", &H::eggSlider);
    t.Field("pineappleSlider", &H::pineappleSlider);
    t.Field("orangeSlider", &H::orangeSlider);
    t.Field("bananaSlider", &H::bananaSlider);
    t.Field("applePriceText", &H::applePriceText);
    t.Field("avocadoPriceText", &H::avocadoPriceText);
    t.Field("milkPriceText", &H::milkPriceText);
    t.Field("beerPriceText", &H::beerPriceText);
    t.Field("eggPriceText", &H::eggPriceText);
    t.Field("pineapplePriceText", &H::pineapplePriceText);
    t.Field("orangePriceText", &H::orangePriceText);
    t.Field("bananaPriceText", &H::bananaPriceText);
    t.Field("isApple", &H::isApple);
    t.Field("isAvocado", &H::isAvocado);
    t.Field("isMilk", &H::isMilk);
    t.Field("isBeer", &H::isBeer);
    t.Field("isEgg", &H::isEgg);
    t.Field("isPineapple", &H::isPineapple);
    t.Field("isOrange", &H::isOrange);
    t.Field("isBanana", &H::isBanana);
    t.Field("atmCard", &H::atmCard);
    t.Field("itemPrice", &H::itemPrice);
    t.Field("priceKey", &H::priceKey);
    t.Method("SetCustomPrice", &H::SetCustomPrice);
}

// Holds pointers into this object's own fields, so a Slot is valid only while the component lives.
std::vector<ItemClickHandler::Slot> ItemClickHandler::Slots() {
    return {
        {&isApple, &appleSlider, &applePriceText},
        {&isAvocado, &avocadoSlider, &avocadoPriceText},
        {&isMilk, &milkSlider, &milkPriceText},
        {&isBeer, &beerSlider, &beerPriceText},
        {&isEgg, &eggSlider, &eggPriceText},
        {&isPineapple, &pineappleSlider, &pineapplePriceText},
        {&isOrange, &orangeSlider, &orangePriceText},
        {&isBanana, &bananaSlider, &bananaPriceText},
    };
}

void ItemClickHandler::Start() {
    std::vector<Slot> slots = Slots();
    const Product* product = nullptr;
    // The first set flag decides the key and price. With no flag set the good uses DefaultPriceKey
    // and starts at 0 unless a price is stored.
    for (size_t i = 0; i < slots.size() && !product; ++i)
        if (*slots[i].flag) product = &Products[i];
    priceKey = product ? product->key : DefaultPriceKey;

    PreferencesStore& prefs = PreferencesStore::Current();
    itemPrice = prefs.HasKey(priceKey) ? prefs.GetFloat(priceKey, 0)
                                       : (product ? product->defaultPrice : 0.0f);
    // Writes the price back even when it was just read, so the key exists from the first good of a
    // kind onwards.
    prefs.SetFloat(priceKey, itemPrice);
    prefs.Save();

    RefreshPriceText();
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::Slider* slider = slots[i].slider->get();
        if (!*slots[i].flag || !slider) continue;
        // The limits go in before the value, because the slider clamps to them: apples run from
        // 26.0 to 33.5 and start at 26.8 when nothing is stored.
        slider->SetMinValue(Products[i].sliderMin);
        slider->SetMaxValue(Products[i].sliderMax);
        slider->SetWholeNumbers(false);
        // Without notifying: goods already on the counter must not take this good's clamped
        // value as a price the player chose.
        slider->SetValueWithoutNotify(itemPrice);
        // Goods of one kind can share a slider, so each keeps the id of its own listener for
        // removal in OnDestroy.
        int id = slider->onValueChanged.AddListener(
            [this](const engine::Variant& value) { SetCustomPrice(value.AsFloat()); }, this);
        listeners_.emplace_back(slider, id);
    }
    if (atmCard) atmCard->SetActive(false);
}

// The listeners capture this, and a slider can outlive the good, so they must go before the good
// does. A slider that is already destroyed reads as null and is skipped.
void ItemClickHandler::OnDestroy() {
    for (auto& [slider, id] : listeners_)
        if (slider) slider->onValueChanged.RemoveListener(id);
    listeners_.clear();
}

void ItemClickHandler::RefreshPriceText() {
    for (const Slot& slot : Slots())
        if (*slot.flag) SetText(*slot.priceText, engine::FormatFixed(itemPrice, 2), *this);
}

// Stores the price as given, without a range check; the limits come from the slider. Goods of this
// kind that start later read the stored value.
void ItemClickHandler::SetCustomPrice(float price) {
    PreferencesStore& prefs = PreferencesStore::Current();
    prefs.SetFloat(priceKey, price);
    prefs.Save();
    itemPrice = price;
    RefreshPriceText();
}

void ItemClickHandler::Update() {
    ForEachTap([this](engine::Vector2 at) { HandleClick(at); });
}

// One tap per good: the good stays on the counter while its tap sound plays, and one finger may
// be reported by the mouse and the touch source alike.
void ItemClickHandler::HandleClick(engine::Vector2 screenPosition) {
    if (tapped_ || !TapHits(screenPosition, gameObject())) return;
    tapped_ = true;
    engine::AudioClip* clip = audioSource ? audioSource->clip.get() : nullptr;
    if (clip) audioSource->PlayOneShot(clip);
    // An apple at 26.8 followed by milk at 65.5 shows 26.80, then 92.30. The later reset clears
    // the total but not the text, so the amount due stays readable.
    totalPrice += itemPrice;
    SetText(autoSumText, engine::FormatFixed(totalPrice, 2), *this);
    engine::Destroy(&gameObject(), clip ? clip->length() : 0.0f);
    ++destroyedItemCount;
    // The test is >= and needs atmCard: without a card the count and total carry on, and the next
    // tapped good that has one shows it and starts a new sale.
    if (destroyedItemCount >= 2 && atmCard) {
        atmCard->SetActive(true);
        destroyedItemCount = 0;
        totalPrice = 0;
    }
}

} // namespace store
