/*
 * Registers the test text with the reflection system and builds scene objects that carry one, with
 * its starting value set.
 */
#include "tests/store/flow/FlowTestText.h"

#include "platform/object/Reflect.h"

namespace corner::test {

CORNER_REGISTER(FlowTestText) { t.Field("text", &FlowTestText::text); }

FlowTestText* MakeText(const char* name, const std::string& initial) {
    auto* text = engine::GameObject::Create(name)->AddComponent<FlowTestText>();
    text->text = initial;
    return text;
}

} // namespace corner::test
