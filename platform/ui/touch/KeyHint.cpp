/*
 * Adds or removes the key suffix on a label, reading from the text itself whether it is there, so
 * no flag has to be kept in step with other code that writes the label.
 */
#include "platform/ui/touch/KeyHint.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Text.h"
#include "platform/ui/touch/TouchControls.h"

namespace engine {

CORNER_REGISTER(KeyHint) { t.Field("face", &KeyHint::face); }

void KeyHint::Show() {
    if (face.empty()) return;
    Text* label = GetComponentInChildren<Text>(true);
    if (!label) return;
    std::string& t = label->text;
    // Face "F" gives "  [F]", 1 + 4 = 5 characters. The size test below comes first, which keeps
    // the subtractions from wrapping round.
    const std::size_t suffix = face.size() + 4; // "  [" face "]"
    const bool shown = t.size() >= suffix && t.back() == ']' &&
                       t.compare(t.size() - suffix, 3, "  [") == 0 &&
                       t.compare(t.size() - face.size() - 1, face.size(), face) == 0;
    const bool wanted = !TouchControls::visible();
    if (shown == wanted) return;
    if (wanted)
        t += "  [" + face + "]";
    else
        t.erase(t.size() - suffix);
}

} // namespace engine
