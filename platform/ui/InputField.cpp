/*
 * Edits one line of text held in text_ while the field has focus. Selection sets focused_, Update
 * turns the frame's typed characters and Backspace into a new string, and the result goes through
 * Set, which cuts it to the limit, stores it, redraws and then notifies. Return, loss of the
 * selection and loss of interactability all finish in EndEdit, whose focus check makes onEndEdit
 * fire once per edit.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/object/Reflect.h"
#include "platform/ui/EventSystem.h"

namespace engine {

CORNER_ENUM(InputContentType, {"Standard", InputContentType::Standard},
            {"IntegerNumber", InputContentType::IntegerNumber},
            {"DecimalNumber", InputContentType::DecimalNumber});

CORNER_REGISTER(InputField) {
    t.Field("text", &InputField::text_);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Field("contentType", &InputField::contentType);
    t.Field("characterLimit", &InputField::characterLimit);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
}

namespace {

// Byte length of the last UTF-8 character.
size_t lastCharLength(const std::string& s) {
    // Continuation bytes have the form 10xxxxxx, so the count steps back over them to the lead
    // byte: "aé" (61 C3 A9) gives 2. An empty string also gives 1, so callers must not cut an
    // empty one.
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[s.size() - n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

size_t charCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

// The minus sign and the point depend on text_, which must hold the text typed so far: '-' passes
// only as the first character and '.' only once.
bool InputField::Accepts(char c) const {
    switch (contentType) {
    case InputContentType::Standard:
        return static_cast<unsigned char>(c) >= 0x20;
    case InputContentType::IntegerNumber:
        return (c >= '0' && c <= '9') || (c == '-' && text_.empty());
    case InputContentType::DecimalNumber:
        return (c >= '0' && c <= '9') || (c == '-' && text_.empty()) ||
               (c == '.' && text_.find('.') == std::string::npos);
    }
    return false;
}

void InputField::Set(const std::string& value, bool notify) {
    std::string v = value;
    if (characterLimit > 0)
        while (charCount(v) > static_cast<size_t>(characterLimit))
            v.resize(v.size() - lastCharLength(v));
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" raises no event.
    // Listeners run last, so they see the new text already stored and shown.
    const bool changed = v != text_;
    text_ = std::move(v);
    Refresh();
    if (notify && changed) onValueChanged.Invoke(Variant(text_));
}

void InputField::SetText(const std::string& value) { Set(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Set(value, false); }

void InputField::Refresh() {
    if (Text* t = textComponent.get()) t->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::Start() { Refresh(); }

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        EndEdit();
        return;
    }
    std::string next = text_;
    for (char c : Input::inputString()) {
        // Multi-byte characters are taken whole: their bytes are all >= 0x80.
        if (contentType != InputContentType::Standard && static_cast<unsigned char>(c) >= 0x80)
            continue;
        std::string saved = text_;
        text_ = next; // Accepts looks at the text so far
        if (Accepts(c)) next += c;
        text_ = saved;
    }
    // Backspace applies after the frame's typed characters, so an "a" accepted in the same frame
    // is the one removed.
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty())
        next.resize(next.size() - lastCharLength(next));
    if (next != text_) SetText(next);
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        if (EventSystem* es = EventSystem::Existing();
            es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr); // ends the edit through OnDeselect
        else
            EndEdit();
    }
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(Variant(text_));
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    Select();
}

void InputField::OnSelect(PointerEventData& e) {
    Selectable::OnSelect(e);
    if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect(PointerEventData& e) {
    Selectable::OnDeselect(e);
    EndEdit();
}

} // namespace engine
