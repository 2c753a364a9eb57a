#include "store/customers/Calculator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Color.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "store/customers/TriggerPause.h"
#include "store/flow/AudioManager.h"
#include "store/flow/Wallet.h"

namespace store {

using engine::Log;

CORNER_REGISTER(Calculator) {
    t.Field("autoSumText", &Calculator::autoSumText);
    t.Field("CalculatorPanel", &Calculator::CalculatorPanel);
    t.Field("CoinsText", &Calculator::CoinsText);
    t.Field("displayText", &Calculator::displayText);
    t.Field("targetAmountText", &Calculator::targetAmountText);
    t.Field("messageText", &Calculator::messageText);
    t.Field("currentInput", &Calculator::currentInput);
    t.Field("Coins", &Calculator::Coins);
    t.Method("OnDigitButtonClicked", &Calculator::OnDigitButtonClicked);
    t.Method("OnDecimalButtonClicked", &Calculator::OnDecimalButtonClicked);
    t.Method("OnClearButtonClicked", &Calculator::OnClearButtonClicked);
    t.Method("OnOkButtonClicked", &Calculator::OnOkButtonClicked);
}

namespace {
std::string Trim(const std::string& s) {
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(s.begin(), s.end(), space);
    auto e = std::find_if_not(s.rbegin(), s.rend(), space).base();
    return b < e ? std::string(b, e) : std::string();
}
} // namespace

bool Calculator::Approximately(float a, float b) {
    float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                               std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(b - a) < tolerance;
}

void Calculator::Start() { ReadCoins(); }
void Calculator::Update() {
    ReadCoins();
    TypeFromKeyboard();
}

// While the panel is open the keyboard works it like its buttons: digits (row and keypad), the
// point, Backspace for the clear key and Enter for OK. Digits and the point come from the text
// typed this frame, in the order typed, so a quick "31" (both keys within one frame) is not
// read as "13" and "11" keeps both ones; key presses stand in where no text arrives (a keypad
// without num lock, scripted key presses).
void Calculator::TypeFromKeyboard() {
    using engine::Input;
    using engine::KeyCode;
    if (!CalculatorPanel || !CalculatorPanel->activeInHierarchy()) return;
    bool typed = false;
    for (char c : Input::inputString()) {
        if (c >= '0' && c <= '9')
            OnDigitButtonClicked(std::string(1, c));
        else if (c == '.')
            OnDecimalButtonClicked();
        else
            continue;
        typed = true;
    }
    if (!typed) {
        for (int d = 0; d <= 9; ++d)
            if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d)) ||
                Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + d)))
                OnDigitButtonClicked(std::to_string(d));
        if (Input::GetKeyDown(KeyCode::Period) || Input::GetKeyDown(KeyCode::KeypadPeriod))
            OnDecimalButtonClicked();
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) OnClearButtonClicked();
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
        OnOkButtonClicked();
}

void Calculator::ReadCoins() {
    Coins = Wallet::Read(DefaultCash);
    SetText(CoinsText, Wallet::Format(Coins), *this);
}

void Calculator::ShowInput() { SetText(displayText, currentInput, *this); }

void Calculator::OnDigitButtonClicked(std::string digit) {
    currentInput += digit;
    ShowInput();
}

void Calculator::OnDecimalButtonClicked() {
    if (currentInput.find('.') != std::string::npos) return;
    currentInput += '.';
    ShowInput();
}

void Calculator::OnClearButtonClicked() {
    if (currentInput.empty()) return;
    currentInput.pop_back();
    ShowInput();
}

void Calculator::OnOkButtonClicked() {
    Log::Info("OK button clicked");
    const std::string due = GetText(targetAmountText);
    float entered = 0, amountDue = 0;
    bool enteredIsNumber = engine::TryParseFloat(currentInput, entered);
    bool dueIsNumber = engine::TryParseFloat(due, amountDue);
    if (enteredIsNumber && dueIsNumber) {
        if (Approximately(amountDue, entered)) {
            Pay(entered);
            return;
        }
    } else if (Trim(currentInput) == Trim(due)) {
        Log::Info("Strings match!");
        currentInput.clear();
        SetText(targetAmountText, "", *this);
        SetText(messageText, "", *this);
        ShowInput();
        return;
    } else {
        Log::Info("Strings do not match!");
    }
    SetText(messageText, WrongAmountText, *this);
    if (engine::TextDisplay* message = AsText(messageText))
        message->SetColor(engine::Color(1, 0, 0, 1));
    ShowInput();
}

// Every step of a paid checkout runs even when one of the scene's single instances is missing:
// the coins are already in the wallet, so the rest must not be lost with it.
void Calculator::Pay(float amount) {
    Coins = Wallet::Add(Wallet::Read(DefaultCash), amount);
    Wallet::Write(Coins, true);
    currentInput.clear();
    SetText(targetAmountText, "", *this);
    SetText(messageText, "", *this);
    if (autoSumText) autoSumText->sum = 0;
    if (CalculatorPanel) CalculatorPanel->SetActive(false);
    AudioManager::PlayOnInstance();
    if (TriggerPause* pause = TriggerPause::instance.get())
        pause->resumemovement();
    else
        Log::Warning("Calculator: no TriggerPause in the scene; no customer is sent on");
    ShowInput();
}

} // namespace store
