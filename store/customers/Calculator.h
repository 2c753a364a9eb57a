#pragma once
// The change calculator at the counter: the player types the amount due; a matching amount is
// paid into the wallet and sends the waiting customer on.
#include <string>

#include "platform/object/Component.h"
#include "store/flow/AutoSumText.h"
#include "store/flow/TextRef.h"

namespace store {

class Calculator : public engine::Behaviour {
    CORNER_COMPONENT(Calculator, engine::Behaviour)
public:
    static constexpr float DefaultCash = 50.0f;
    static constexpr const char* WrongAmountText = "Enter Correct Amount";

    engine::Ref<AutoSumText> autoSumText;
    engine::Ref<engine::GameObject> CalculatorPanel;
    TextRef CoinsText;
    TextRef displayText;
    TextRef targetAmountText;
    TextRef messageText;
    std::string currentInput;
    double Coins = 0;

    void Start() override;
    void Update() override;

    void OnDigitButtonClicked(std::string digit);
    void OnDecimalButtonClicked();
    void OnClearButtonClicked();
    void OnOkButtonClicked();

    // The calculator's test of "the same amount": within a millionth of the larger one.
    static bool Approximately(float a, float b);

private:
    void ReadCoins();
    void TypeFromKeyboard();
    void ShowInput();
    void Pay(float amount);
};

} // namespace store
