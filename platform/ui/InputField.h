#pragma once
// A one-line text entry. A click selects it; while selected it takes the frame's typed text
// (Input::inputString), Backspace removes the last character, Return or KeypadEnter ends the
// edit (raising onEndEdit) and so does losing the selection. Each change raises
// onValueChanged(string). The text shows on textComponent; placeholder shows while empty.
#include <string>

#include "platform/object/SceneEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

class InputField : public Selectable, public IPointerClickHandler {
    CORNER_COMPONENT(InputField, Selectable)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    InputContentType contentType = InputContentType::Standard;
    int characterLimit = 0; // 0: no limit
    SceneEvent onValueChanged;
    SceneEvent onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }

    void Start() override;
    void Update() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(PointerEventData& e) override;
    void OnDeselect(PointerEventData& e) override;

    std::string text_; // the scene field "text"

private:
    bool Accepts(char c) const;
    void Set(const std::string& value, bool notify);
    void EndEdit();
    void Refresh();
    bool focused_ = false;
};

} // namespace engine
