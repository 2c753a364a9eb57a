// The counter's tap handlers: goods that own their product's price and add it to the amount
// due, the ATM card that opens the calculator, the card cover, the counter button and its view.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextMesh.h"
#include "store/hands/ATMCardManager.h"
#include "store/hands/CanvasRaycastHandler.h"
#include "store/hands/ItemClickHandler.h"
#include "store/hands/ObjectClickHandler.h"
#include "store/hands/RaycastTagDetection.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using store::ItemClickHandler;

// Builds a counter by hand and taps it through the real input queue: Good makes a priced item, Tap
// turns a world position into a screen point and sends a click there. A good takes its price from
// the preferences when it starts, and a tap adds that price to a total shown in the amount-due
// text. That count and total are static and shared by all goods, so SetUp and TearDown both reset
// them. The later tests use the same camera for handlers that react to a tap, a body or the
// player's gaze.
class CounterTapTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        ItemClickHandler::destroyedItemCount = 0;
        ItemClickHandler::totalPrice = 0;
        // A fixed size keeps the screen points that Tap works out the same on every machine.
        engine::Screen::SetResolution(1280, 720, false);
        MainCamera({0, 2, -2}, {0, 1, 0});
        due = GameObject::Create("AmountDue")->AddComponent<engine::TextMesh>();
        // Left active, so finding it hidden later proves that an arriving good hid it.
        card = GameObject::Create("Card");
        appleSlider = GameObject::Create("AppleSlider")->AddComponent<engine::Slider>();
        appleText = GameObject::Create("ApplePrice")->AddComponent<engine::TextMesh>();
        milkText = GameObject::Create("MilkPrice")->AddComponent<engine::TextMesh>();
    }
    void TearDown() override {
        // Statics outlive the scene; a sale left half done here would otherwise be added to by
        // whichever test taps goods next.
        ItemClickHandler::destroyedItemCount = 0;
        ItemClickHandler::totalPrice = 0;
        CustomersFixture::TearDown();
    }

    // A good on the counter at x, started.
    ItemClickHandler* Good(const std::string& product, float x, bool withSound = false) {
        GameObject* go = Box(product + "Good", {x, 1, 0}, {0.2f, 0.2f, 0.2f}, "ItemC");
        // Kept inactive while the fields are filled in: the good picks its key, price and slider
        // when it starts, so the product flag and references must already be there when it is
        // activated.
        go->SetActive(false);
        auto* h = go->AddComponent<ItemClickHandler>();
        h->autoSumText = due;
        h->atmCard = card;
        h->appleSlider = appleSlider;
        h->applePriceText = appleText;
        h->milkPriceText = milkText;
        // Just these two names set a flag; any other product name would give an unmarked good with
        // the key DefaultPrice and a price of 0.
        if (product == "Apple") h->isApple = true;
        if (product == "Milk") h->isMilk = true;
        if (withSound) {
            auto* source = go->AddComponent<engine::AudioSource>();
            clip = engine::AudioClip::Create("tap", 22050, 1, 44100); // half a second
            // The source gets a plain pointer while the fixture owns the clip, so a second good
            // with sound would replace the clip the first one is using.
            source->clip = clip.get();
            h->audioSource = source;
        }
        go->SetActive(true);
        Frames(1);
        return h;
    }
    // A tap (mouse, and optionally the same finger as a touch) on a world position.
    void Tap(Vector3 world, bool alsoTouch = false) {
        engine::Vector2 p;
        // A failed ASSERT leaves only this helper, not the calling test, so the test's later
        // checks will fail as well.
        ASSERT_TRUE(engine::Camera::main()->ScreenPointOf(world, p));
        engine::Input::QueueMousePosition(p);
        engine::Input::QueueKeyPress(engine::KeyCode::Mouse0);
        // Queued before the same frame as the click and at the same point, as when one finger is
        // reported both ways.
        if (alsoTouch) engine::Input::QueueTouchDown(0, p);
        Frames(1);
        // The finger goes up in a second frame, so that down and up are not seen together.
        if (alsoTouch) engine::Input::QueueTouchUp(0, p);
        Frames(1);
    }

    engine::TextMesh* due = nullptr;
    GameObject* card = nullptr;
    engine::Slider* appleSlider = nullptr;
    engine::TextMesh* appleText = nullptr;
    engine::TextMesh* milkText = nullptr;
    std::unique_ptr<engine::AudioClip> clip;
};

TEST_F(CounterTapTest, TheFirstAppleEverWritesItsDefaultPriceAndShowsIt) {
    ItemClickHandler* apple = Good("Apple", 0);
    EXPECT_EQ(apple->priceKey, "ApplePrice");
    EXPECT_TRUE(prefs().HasKey("ApplePrice"));
    EXPECT_FLOAT_EQ(prefs().GetFloat("ApplePrice", 0), 26.8f);
    EXPECT_EQ(appleText->text, "26.80");
    // The good itself sets up the slider: its range and fractional steps come from the handler,
    // not from this test.
    EXPECT_FLOAT_EQ(appleSlider->minValue, 26);
    EXPECT_FLOAT_EQ(appleSlider->maxValue, 33.5f);
    EXPECT_FALSE(appleSlider->wholeNumbers);
    EXPECT_FLOAT_EQ(appleSlider->value(), 26.8f);
    EXPECT_FALSE(card->activeSelf()); // hidden when a good arrives
    // Saved: the key is in the file.
    engine::PreferencesStore::Open(temp_ / "data" / "prefs.json");
    EXPECT_FLOAT_EQ(prefs().GetFloat("ApplePrice", 0), 26.8f);
}

TEST_F(CounterTapTest, EveryProductHasItsKeyAndDefaultAndAGoodWithoutOneIsFree) {
    struct Case {
        // A pointer to member lets one loop set a different flag in each row.
        bool ItemClickHandler::*flag;
        const char* key;
        float price;
    };
    const Case cases[] = {
        {&ItemClickHandler::isApple, "ApplePrice", 26.8f},
        {&ItemClickHandler::isAvocado, "AvocadoPrice", 48.5f},
        {&ItemClickHandler::isMilk, "MilkPrice", 65.5f},
        {&ItemClickHandler::isBeer, "BeerPrice", 102},
        {&ItemClickHandler::isEgg, "EggPrice", 5.5f},
        {&ItemClickHandler::isPineapple, "PineapplePrice", 25.5f},
        {&ItemClickHandler::isOrange, "OrangePrice", 9.5f},
        {&ItemClickHandler::isBanana, "BananaPrice", 121},
    };
    for (const Case& c : cases) {
        // No slider, text, card or sound is connected, so pricing has to work without any of them.
        GameObject* go = GameObject::Create("Good");
        go->SetActive(false);
        auto* h = go->AddComponent<ItemClickHandler>();
        h->*c.flag = true;
        // In the first row isApple and isBanana are both set and the key must be ApplePrice; in
        // the last row they are the same flag, so Banana is tested alone.
        h->isBanana = true; // a later flag: the first one set decides
        go->SetActive(true);
        Frames(1);
        EXPECT_EQ(h->priceKey, c.key);
        EXPECT_FLOAT_EQ(h->itemPrice, c.price) << c.key;
        // The fallback of -1 matches no price in the table, so a key that was not written cannot
        // pass.
        EXPECT_FLOAT_EQ(prefs().GetFloat(c.key, -1), c.price) << c.key;
    }
    GameObject* none = GameObject::Create("Unmarked");
    none->SetActive(false);
    auto* h = none->AddComponent<ItemClickHandler>();
    none->SetActive(true);
    Frames(1);
    EXPECT_EQ(h->priceKey, "DefaultPrice");
    // The price of an unmarked good is 0, which could also be a fallback value, so the key's
    // presence is checked separately.
    EXPECT_TRUE(prefs().HasKey("DefaultPrice"));
    EXPECT_FLOAT_EQ(h->itemPrice, 0);
}

TEST_F(CounterTapTest, AStoredPriceOutsideTheSliderRangeStaysThePrice) {
    // Stored before the good is made, because the good reads the price as it starts and writes the
    // default only when there is none.
    prefs().SetFloat("ApplePrice", 40);
    ItemClickHandler* apple = Good("Apple", 0);
    EXPECT_FLOAT_EQ(apple->itemPrice, 40);
    // The slider stops at its maximum while the price stays 40. If that clamped value reached the
    // price listener, 33.5 would be stored over it.
    EXPECT_FLOAT_EQ(appleSlider->value(), 33.5f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("ApplePrice", 0), 40);
    EXPECT_EQ(appleText->text, "40.00");
}

// An apple and a milk: 26.80, then 92.30 and the card; the total starts again from the next.
TEST_F(CounterTapTest, TwoTapsSumTheAmountDueAndShowTheCard) {
    // The goods are 0.2 wide and stand at -0.4 and 0.4, so a tap on one cannot touch the other.
    Good("Apple", -0.4f);
    Good("Milk", 0.4f);
    Tap({-0.4f, 1, 0});
    EXPECT_EQ(due->text, "26.80");
    EXPECT_EQ(ItemClickHandler::destroyedItemCount, 1);
    EXPECT_FALSE(card->activeSelf());
    Tap({0.4f, 1, 0});
    // 26.80 for the apple plus 65.50 for the milk.
    EXPECT_EQ(due->text, "92.30");
    EXPECT_TRUE(card->activeSelf());
    // The second tap closes the sale: count and total return to 0, while the text keeps showing
    // 92.30 for the customer to pay.
    EXPECT_EQ(ItemClickHandler::destroyedItemCount, 0);
    EXPECT_FLOAT_EQ(ItemClickHandler::totalPrice, 0);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ItemC").size(), 0u);
    Good("Apple", 0);
    Tap({0, 1, 0});
    // A total that had not started again would show 119.10 here.
    EXPECT_EQ(due->text, "26.80");
    // A tap beside every good does nothing.
    Good("Apple", 0);
    Tap({1.5f, 1, 0});
    // The 1 comes from the apple tapped before; the miss adds nothing to it.
    EXPECT_EQ(ItemClickHandler::destroyedItemCount, 1);
}

// The good stays while its tap sound plays, and one finger may come as mouse and touch alike:
// either way one good counts once.
TEST_F(CounterTapTest, AGoodCountsOnceWhileItsSoundPlaysAndForMouseAndTouchTogether) {
    Good("Apple", 0, true);
    Tap({0, 1, 0}, true);
    // Counting the click and the touch separately would show 53.60.
    EXPECT_EQ(due->text, "26.80");
    EXPECT_NE(GameObject::Find("AppleGood"), nullptr); // still there for the sound
    // The sound lasts half a second, so this tap still lands on the same good, which must ignore
    // it.
    Tap({0, 1, 0});
    EXPECT_EQ(due->text, "26.80");
    EXPECT_EQ(ItemClickHandler::destroyedItemCount, 1);
    // Longer than the clip, after which the good is removed.
    Seconds(0.6);
    EXPECT_EQ(GameObject::Find("AppleGood"), nullptr);
}

TEST_F(CounterTapTest, TheSliderPricesEveryGoodOfItsProductAndForgetsTheGoneOnes) {
    ItemClickHandler* a = Good("Apple", -0.4f);
    ItemClickHandler* b = Good("Apple", 0.4f);
    // Each apple listens to the slider for itself, which is how one move reaches both of them.
    EXPECT_EQ(appleSlider->onValueChanged.listenerCount(), 2);
    appleSlider->SetValue(30);
    EXPECT_FLOAT_EQ(prefs().GetFloat("ApplePrice", 0), 30);
    EXPECT_FLOAT_EQ(a->itemPrice, 30);
    EXPECT_FLOAT_EQ(b->itemPrice, 30);
    EXPECT_EQ(appleText->text, "30.00");
    Tap({-0.4f, 1, 0});
    // The tap charges the price set on the slider, not the 26.80 the good started with.
    EXPECT_EQ(due->text, "30.00");
    // Gives the tapped good time to go and take its listener with it; one left behind would be
    // called for an object that no longer exists.
    Frames(1);
    EXPECT_EQ(appleSlider->onValueChanged.listenerCount(), 1);
    appleSlider->SetValue(31);
    EXPECT_FLOAT_EQ(b->itemPrice, 31);
}

TEST_F(CounterTapTest, TheCardOpensTheCalculatorAndHides) {
    GameObject* atm = Box("ATMCard", {0, 1, 0}, {0.3f, 0.02f, 0.2f});
    GameObject* calculator = GameObject::Create("Calculator");
    calculator->SetActive(false);
    auto* handler = atm->AddComponent<store::ObjectClickHandler>();
    handler->panelToActivate = calculator;
    // The handler sits on the card and also hides it, so the panel has to be opened by the same
    // tap.
    handler->ATM = atm;
    Frames(1);
    // The card is 0.3 wide, so it ends at x = 0.15 and this tap passes beside it.
    Tap({1, 1, 0});
    EXPECT_FALSE(calculator->activeSelf());
    Tap({0, 1, 0});
    EXPECT_TRUE(calculator->activeSelf());
    EXPECT_FALSE(atm->activeSelf());
    EXPECT_EQ(Logged("ATMCard clicked. Panel activated, ATM deactivated."), 1);
}

TEST_F(CounterTapTest, ABodyOverTheCardsPlaceHidesItUntilItLeaves) {
    GameObject* cover = Box("Cover", {5, 1, 5}, {1, 1, 1}, "", true);
    cover->AddComponent<store::ATMCardManager>()->atmCard = card;
    GameObject* pack = PathCustomer("Pack", {5, 5, 10});
    // The customer's tag is taken off to show that a body hides the card without it.
    pack->SetTag("Untagged");
    Frames(2);
    pack->transform().SetPosition({5, 0.5f, 5});
    // Moving the transform alone reports nothing; the frames let physics notice the body entering,
    // and later leaving.
    Frames(2);
    EXPECT_FALSE(card->activeSelf());
    pack->transform().SetPosition({5, 5, 10});
    Frames(2);
    EXPECT_TRUE(card->activeSelf());
}

// Looking at the counter offers its button; the button swaps the walking view for the counter
// view, and Back swaps them again.
TEST_F(CounterTapTest, TheCounterButtonSwitchesToTheCounterViewAndBackReturns) {
    Box("Counter", {0, 0.5f, 3}, {3, 1, 1}, "Counter");
    GameObject* player = GameObject::Create("Player");
    // The walking camera hangs under the player, so switching the player off takes that view away
    // with it.
    engine::Camera::main()->transform().SetParent(&player->transform());
    GameObject* button = GameObject::Create("CounterButton");
    button->AddComponent<engine::Button>();
    GameObject* view = GameObject::Create("CounterCamera");
    // The view and the panel start hidden, so finding them active after the click shows that the
    // click did it.
    view->SetActive(false);
    GameObject* panel = GameObject::Create("CounterPanel");
    panel->SetActive(false);
    GameObject* controls = GameObject::Create("Controls");
    auto* detect = GameObject::Create("Detector")->AddComponent<store::RaycastTagDetection>();
    detect->counterButton = button;
    detect->Player = player;
    detect->CounterCamera = view;
    detect->panel = panel;
    detect->Cf2 = controls;
    engine::Camera::main()->transform().LookAt(Vector3(0, 0.5f, 3));
    Frames(2);
    EXPECT_TRUE(button->activeSelf());
    // Turned towards -z, away from the counter, the gaze no longer meets it and the button must
    // go.
    engine::Camera::main()->transform().LookAt(Vector3(0, 2, -5));
    Frames(1);
    EXPECT_FALSE(button->activeSelf());
    engine::Camera::main()->transform().LookAt(Vector3(0, 0.5f, 3));
    Frames(1);
    // Invoked directly, without a pointer; it works only because the detector has already attached
    // its own handler to the button.
    button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(view->activeSelf());
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    // No Back button is built here, so its handler is called by hand.
    detect->OnBackButtonClick();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(view->activeSelf());
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(CounterTapTest, AButtonShowsWhileItsObjectIsLookedAt) {
    GameObject* board = Box("Board", {0, 1, 3}, {1, 1, 0.1f});
    auto* button = GameObject::Create("Refresh")->AddComponent<engine::Button>();
    // The handler goes on the object being looked at, and the button is a separate object that it
    // shows and hides.
    board->AddComponent<store::CanvasRaycastHandler>()->yourButton = button;
    engine::Camera::main()->transform().LookAt(Vector3(0, 1, 3));
    Frames(2);
    EXPECT_TRUE(button->gameObject().activeSelf());
    // The board is 1 wide and ends at x = 0.5, so looking at x = 3 misses it.
    engine::Camera::main()->transform().LookAt(Vector3(3, 1, 3));
    Frames(1);
    EXPECT_FALSE(button->gameObject().activeSelf());
}

} // namespace
} // namespace corner::test
