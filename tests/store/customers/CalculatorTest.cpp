// The change calculator: typing, clearing, the amount due parsed and compared, a paid checkout
// and the error line; and the ATM card shown on a reported destruction.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "store/customers/Calculator.h"
#include "store/customers/CustomerMovementController.h"
#include "store/customers/DestructionManager.h"
#include "store/customers/TriggerPause.h"
#include "store/flow/AudioManager.h"
#include "store/flow/AutoSumText.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using store::Calculator;

// Works a Calculator through its button handlers and through queued keys, then checks the texts,
// the stored "Cash" value, the log and the objects a checkout touches. SetUp wires the calculator
// to bare text components, a panel and an amount due that shares its object with the running sum.
// The till sound and the held customer come only from Counter(), so a test that does not call it
// runs without them. A test that needs a certain balance writes "Cash" first, and the coins text
// shows it after a frame. The final test is about DestructionManager and leaves the calculator
// alone.
class CalculatorTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        auto uiText = [](const char* name) {
            return GameObject::Create(name)->AddComponent<engine::Text>();
        };
        coins = uiText("Coins");
        display = uiText("Display");
        message = uiText("Message");
        due = GameObject::Create("AmountDue")->AddComponent<engine::TextMesh>();
        sum = due->gameObject().AddComponent<store::AutoSumText>();
        panel = GameObject::Create("Panel");
        calc = GameObject::Create("Calculator")->AddComponent<Calculator>();
        calc->autoSumText = sum;
        calc->CalculatorPanel = panel;
        calc->CoinsText = coins;
        calc->displayText = display;
        calc->targetAmountText = due;
        calc->messageText = message;
    }
    // The till sound and the counter with a customer held in it.
    void Counter() {
        GameObject* sounds = GameObject::Create("Sounds");
        till = sounds->AddComponent<engine::AudioSource>();
        auto* manager = sounds->AddComponent<store::AudioManager>();
        manager->audioSource = till;
        clip = engine::AudioClip::Create("till", 4410, 1, 44100);
        manager->soundClip = clip.get();
        pause = GameObject::Create("CounterStop")->AddComponent<store::TriggerPause>();
        customer = PathCustomer("Customer", {0, 0, 0});
        auto* c = customer->AddComponent<store::CustomerMovementController>();
        // The same walker that CustomerWaits() reads, so a release through the controller shows up
        // there.
        c->sm = customer->GetComponent<engine::SplineWalker>();
        c->SetEnabled(false);
        // Holds the customer by a direct call, so that no test has to walk it into the counter
        // volume first.
        c->PauseByTrigger();
        pause->customerController = c;
    }
    // Each character stands for one button: '.' is the point, '<' is clear and the rest are
    // digits. No frame runs here, so the handlers must have updated the input and the display by
    // the time they return.
    void Type(const std::string& keys) {
        for (char k : keys) {
            if (k == '.')
                calc->OnDecimalButtonClicked();
            else if (k == '<')
                calc->OnClearButtonClicked();
            else
                calc->OnDigitButtonClicked(std::string(1, k));
        }
    }
    // Valid only after Counter(), as the customer is null until then.
    bool CustomerWaits() { return customer->GetComponent<engine::SplineWalker>()->isPaused(); }

    engine::Text* coins = nullptr;
    engine::Text* display = nullptr;
    engine::Text* message = nullptr;
    engine::TextMesh* due = nullptr;
    store::AutoSumText* sum = nullptr;
    GameObject* panel = nullptr;
    Calculator* calc = nullptr;
    engine::AudioSource* till = nullptr;
    // Keeps the clip alive for the whole test, since the audio manager is given only the plain
    // pointer.
    std::unique_ptr<engine::AudioClip> clip;
    store::TriggerPause* pause = nullptr;
    GameObject* customer = nullptr;
};

TEST_F(CalculatorTest, TypingShowsTheInputWithOnePointAndClearTakesTheLastKey) {
    Frames(1);
    struct Case {
        const char* keys;
        const char* shown;
    };
    // Clear takes one character, and the point counts as one: "3.<5" loses its point and becomes
    // 35, while "3.0<<<4" is emptied before the 4. In "12..5" the second point is dropped.
    for (Case c : {Case{"12..5", "12.5"}, Case{"", ""}, Case{"7<", ""}, Case{"3.<5", "35"},
                   Case{"3.0<<<4", "4"}, Case{".5.", ".5"}}) {
        calc->currentInput.clear();
        // A marker that no case expects, so a display left over from the case before cannot pass.
        // With no keys nothing writes to the display, which is why that case skips the check
        // below.
        display->text = "untouched";
        Type(c.keys);
        EXPECT_EQ(calc->currentInput, c.shown) << c.keys;
        if (*c.keys) {
            EXPECT_EQ(display->text, c.shown) << c.keys;
        }
    }
    // Clear on an empty input changes no text.
    calc->currentInput.clear();
    display->text = "kept";
    Type("<");
    EXPECT_EQ(display->text, "kept");
}

// The amount due is the text the goods wrote: 26.80. The same amount paid, however it is
// typed, is paid; a cent more is not.
TEST_F(CalculatorTest, TheAmountDueIsPaidExactlyAndACentOffIsRefused) {
    prefs().SetFloat("Cash", 20);
    Counter();
    Frames(1);
    EXPECT_EQ(coins->text, "20.00");
    due->SetText("26.80");
    // Given the same amount as the text, so that the zero checked after the payment shows a real
    // reset.
    sum->sum = 26.8f;
    Type("26.81");
    calc->OnOkButtonClicked();
    EXPECT_EQ(message->text, "Enter Correct Amount");
    EXPECT_EQ(message->color, engine::Color(1, 0, 0, 1));
    // A refusal leaves everything as it was: the typed amount, the wallet, the held customer and
    // the open panel.
    EXPECT_EQ(display->text, "26.81");
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 20);
    EXPECT_TRUE(CustomerWaits());
    EXPECT_TRUE(panel->activeSelf());

    // The refused "26.81" is still in the input, and five clears remove its five characters.
    Type("<<<<<");
    // "26.8" and "26.80" differ as text, so this passes only if the two are compared as numbers.
    // The wallet then goes from 20 to 46.8.
    Type("26.8");
    calc->OnOkButtonClicked();
    EXPECT_EQ(Logged("OK button clicked"), 2);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 46.8f);
    EXPECT_EQ(calc->currentInput, "");
    EXPECT_EQ(display->text, "");
    EXPECT_EQ(due->text, "");
    EXPECT_EQ(message->text, "");
    EXPECT_FLOAT_EQ(sum->sum, 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(till->isPlaying());
    EXPECT_FALSE(CustomerWaits());
    EXPECT_EQ(Logged("customer Controller Customer"), 1);
    // Saved at once: a fresh read of the file has it.
    engine::PreferencesStore::Open(temp_ / "data" / "prefs.json");
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 46.8f);
    // The wallet shown follows by the next frame.
    Frames(1);
    EXPECT_EQ(coins->text, "46.80");
}

TEST_F(CalculatorTest, TheKeyboardWorksTheOpenCalculatorLikeItsButtons) {
    using engine::Input;
    using engine::KeyCode;
    prefs().SetFloat("Cash", 20);
    Counter();
    due->SetText("26.80");
    // One frame for each key, so every key is seen alone. Several keys in one frame are the next
    // test's subject.
    auto press = [&](KeyCode k) {
        Input::QueueKeyPress(k);
        Frames(1);
    };
    // Closed: the keys are the game's, not the calculator's.
    panel->SetActive(false);
    press(KeyCode::Alpha2);
    EXPECT_EQ(calc->currentInput, "");
    panel->SetActive(true);
    // Mixes the digit row with the keypad and sends a point from each, so both sets of keys must
    // feed the same input.
    for (KeyCode k : {KeyCode::Alpha2, KeyCode::Keypad6, KeyCode::Period, KeyCode::KeypadPeriod,
                      KeyCode::Alpha8, KeyCode::Alpha1})
        press(k);
    EXPECT_EQ(display->text, "26.81") << "the second point is ignored";
    press(KeyCode::Backspace);
    EXPECT_EQ(display->text, "26.8");
    press(KeyCode::Return);
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 46.8f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(CustomerWaits());
}

TEST_F(CalculatorTest, KeysTypedWithinOneFrameKeepTheirOrder) {
    using engine::Input;
    using engine::KeyCode;
    Counter();
    // A window under load: "3", "1", "1" and "." reach the game between two frames, as key
    // presses and as the text they type.
    for (KeyCode k : {KeyCode::Alpha3, KeyCode::Alpha1, KeyCode::Alpha1, KeyCode::Period})
        Input::QueueKeyPress(k);
    // The repeated 1 and the order are what matter here: asking in one frame whether a key went
    // down gives a single yes for both presses of 1 and does not tell which key came first.
    Input::QueueText("311.");
    Frames(1);
    EXPECT_EQ(display->text, "311.");
    Input::QueueKeyPress(KeyCode::Alpha5);
    Input::QueueText("5");
    // The second frame gives a late duplicate the chance to appear; if key and text were both
    // counted, the display would read "311.55".
    Frames(2);
    EXPECT_EQ(display->text, "311.5") << "a key and its text count once";
}

TEST_F(CalculatorTest, TextsThatAreNoNumbersAreComparedAsText) {
    prefs().SetFloat("Cash", 20);
    Frames(1);
    calc->OnOkButtonClicked(); // nothing typed, nothing due
    // Two empty texts are not numbers, but they are equal, so this counts as a match. No amount is
    // added and the wallet stays at 20.
    EXPECT_EQ(Logged("Strings match!"), 1);
    EXPECT_EQ(message->text, "");
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 20);
    Type(".");
    // The blanks around the point do not spoil the match, so the texts are trimmed before they are
    // compared.
    due->SetText(" . ");
    calc->OnOkButtonClicked();
    EXPECT_EQ(Logged("Strings match!"), 2);
    EXPECT_EQ(due->text, "");
    EXPECT_EQ(calc->currentInput, "");
    // The match above emptied the amount due, so the same "." now stands against an empty text and
    // is refused.
    Type(".");
    calc->OnOkButtonClicked();
    EXPECT_EQ(Logged("Strings do not match!"), 1);
    EXPECT_EQ(message->text, "Enter Correct Amount");
    EXPECT_EQ(display->text, ".");
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 20);
}

TEST_F(CalculatorTest, AFreshWalletReadsFifty) {
    Frames(1);
    EXPECT_EQ(coins->text, "50.00");
    due->SetText("10.00");
    Type("10");
    calc->OnOkButtonClicked();
    // "Cash" was never written, so the 50 shown is a default. The payment must add to that same
    // default, 50 + 10 = 60, and not to zero.
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 60);
}

// Without the scene's till sound or counter stop the coins are still paid and everything else
// of the checkout is done; each missing one is a warning.
TEST_F(CalculatorTest, AMissingSoundOrCounterStopSkipsOnlyThatStep) {
    prefs().SetFloat("Cash", 5);
    Frames(1);
    // Confirms the starting point: Counter() was not called and no instance is left from an
    // earlier test. Otherwise the two warnings counted below would not appear.
    ASSERT_EQ(store::TriggerPause::instance.get(), nullptr);
    ASSERT_EQ(store::AudioManager::Instance.get(), nullptr);
    due->SetText("124.30");
    Type("124.3");
    calc->OnOkButtonClicked();
    // 5 + 124.3 = 129.3: the money is paid in full although two steps of the checkout have nothing
    // to act on.
    EXPECT_FLOAT_EQ(prefs().GetFloat("Cash", 0), 129.3f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(due->text, "");
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);
    EXPECT_EQ(Logged("no TriggerPause"), 1);
    EXPECT_EQ(Logged("AudioManager: no instance"), 1);
}

TEST_F(CalculatorTest, EveryReportedDestructionShowsTheCard) {
    auto* manager = GameObject::Create("Destruction")->AddComponent<store::DestructionManager>();
    manager->ObjectDestroyed(); // no card set
    // A missing card is logged as an error and does not stop the reports that follow.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    GameObject* card = GameObject::Create("Card");
    card->SetActive(false);
    manager->atmCard = card;
    manager->ObjectDestroyed();
    manager->ObjectDestroyed();
    EXPECT_TRUE(card->activeSelf());
    // Three calls each log a count of 1, so the count goes back to zero after every report, even
    // the one without a card. Only the two calls with a card log its activation.
    EXPECT_EQ(Logged("Objects destroyed: 1"), 3);
    EXPECT_EQ(Logged("ATM Card Activated"), 2);
    EXPECT_EQ(manager->destroyedObjectsCount, 0);
}

} // namespace
} // namespace corner::test
