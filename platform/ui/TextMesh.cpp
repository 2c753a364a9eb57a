/*
 * Registers the 3D text's fields and turns its text into styled runs.
 */
#include "platform/ui/TextMesh.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(TextAlignment, {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center},
            {"Right", TextAlignment::Right});

CORNER_REGISTER(TextMesh) {
    t.Field("text", &TextMesh::text);
    t.Field("color", &TextMesh::color);
    t.Field("characterSize", &TextMesh::characterSize);
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("fontStyle", &TextMesh::fontStyle);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("alignment", &TextMesh::alignment);
    t.Field("lineSpacing", &TextMesh::lineSpacing);
    t.Field("offsetZ", &TextMesh::offsetZ);
    t.Field("tabSize", &TextMesh::tabSize);
    t.Field("richText", &TextMesh::richText);
}

// Parses on every call and returns a fresh vector, so field changes show at once, but a caller
// should keep the result rather than ask repeatedly. A fontSize of 0 is passed on as the base
// size.
std::vector<TextRun> TextMesh::runs() const {
    return ParseRichText(text, richText, fontSize, fontStyle);
}

} // namespace engine
