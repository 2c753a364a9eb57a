/*
 * Lets the flow classes use any component that is an engine::TextDisplay through one reference
 * type, finding that side of it by a cast at run time.
 */
#include "store/flow/TextRef.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"

namespace store {

engine::TextDisplay* AsText(const TextRef& ref) {
    return dynamic_cast<engine::TextDisplay*>(ref.get());
}

void SetText(const TextRef& ref, const std::string& text, const engine::Component& owner) {
    // An unset reference is accepted silently; only a set one of the wrong kind is warned about.
    if (!ref) return;
    if (engine::TextDisplay* display = AsText(ref)) {
        display->SetText(text);
        return;
    }
    engine::Log::Warning(owner.gameObject().name() + ": " + owner.GetType().name + ": '" +
                         ref->gameObject().name() + "' is not a text");
}

std::string GetText(const TextRef& ref) {
    // Null for an unset reference as well as for a wrong kind, so both give an empty string.
    engine::TextDisplay* display = AsText(ref);
    return display ? display->GetText() : std::string();
}

void SetTextActive(const TextRef& ref, bool active) {
    if (ref) ref->gameObject().SetActive(active);
}

} // namespace store
