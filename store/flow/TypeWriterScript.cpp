#include "store/flow/TypeWriterScript.h"

#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(TypeWriterScript) {
    t.Field("txt", &TypeWriterScript::txt);
    t.Field("story", &TypeWriterScript::story);
}

namespace {
// Length of the UTF-8 character starting with `lead`, so a letter is never split in two.
size_t CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}
} // namespace

void TypeWriterScript::Start() { StartSequence(PlayText(story)); }

engine::Sequence TypeWriterScript::PlayText(std::string text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(CharLength(static_cast<unsigned char>(text[i])), text.size() - i);
        SetText(txt, GetText(txt) + text.substr(i, n), *this);
        i += n;
        co_await engine::WaitForSeconds(0.07f);
    }
}

} // namespace store
