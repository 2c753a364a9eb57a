#pragma once
// Store components name their texts as components of any text kind (a UI text or a 3D text) and
// reach them through the engine's text interface, so a scene may give either.
#include <string>

#include "platform/object/Component.h"
#include "platform/ui/TextDisplay.h"

namespace store {

using TextRef = engine::Ref<engine::Component>;

// The text interface of the referenced component, or null (unset, destroyed, or not a text).
engine::TextDisplay* AsText(const TextRef& ref);
// Sets the text; a set reference that is no text logs a warning naming `owner`.
void SetText(const TextRef& ref, const std::string& text, const engine::Component& owner);
// The text shown, or "" when there is none.
std::string GetText(const TextRef& ref);
// Activates or deactivates the text's object, if set.
void SetTextActive(const TextRef& ref, bool active);

} // namespace store
