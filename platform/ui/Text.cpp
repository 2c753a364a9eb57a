/*
 * Registers the text component's fields and supplies its styled runs from a cache.
 */
#include "platform/ui/Text.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Text) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("fontStyle", &Text::fontStyle);
    t.Field("alignment", &Text::alignment);
    t.Field("lineSpacing", &Text::lineSpacing);
    t.Field("richText", &Text::richText);
    t.Field("outlineColor", &Text::outlineColor);
}

const std::vector<TextRun>& Text::runs() const {
    // These four are the inputs of ParseRichText; another input would have to be compared and
    // stored too, or stale runs come back. parsedSize_ starts at -1, so a first call with fontSize
    // 14 parses.
    if (parsedSize_ != fontSize || parsedText_ != text || parsedStyle_ != fontStyle ||
        parsedRich_ != richText) {
        runs_ = ParseRichText(text, richText, fontSize, fontStyle);
        parsedText_ = text;
        parsedSize_ = fontSize;
        parsedStyle_ = fontStyle;
        parsedRich_ = richText;
    }
    return runs_;
}

} // namespace engine
