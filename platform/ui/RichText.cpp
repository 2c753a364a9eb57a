/*
 * Splits marked-up text into runs of uniform style. tokenize cuts the input into literals and
 * tags, using readTag to recognise b, i, color and size, and marks the tags that pair up;
 * ParseRichText then walks the tokens with a stack of styles and starts a new run when the style
 * changes. Tags that are unknown, malformed or unpaired stay in the output as written.
 * StripRichText takes the same path, so it removes just the tags that take effect there.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
            {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic});
CORNER_ENUM(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft},
            {"UpperCenter", TextAnchor::UpperCenter}, {"UpperRight", TextAnchor::UpperRight},
            {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter},
            {"MiddleRight", TextAnchor::MiddleRight}, {"LowerLeft", TextAnchor::LowerLeft},
            {"LowerCenter", TextAnchor::LowerCenter}, {"LowerRight", TextAnchor::LowerRight});

// Both functions rely on TextAnchor counting row by row from 0, three to a row: UpperRight, at 2,
// gives x 1.0 and top 0.0, while MiddleCenter, at 4, gives 0.5 for both.
float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float AnchorYFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct Token {
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Color color;
    int size = 0;
    std::string text; // literal text, or the tag as written
    bool matched = false;
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Reads a tag at `s` (which starts with '<'); false when it is not one we understand.
bool readTag(std::string_view s, Token& tok, size_t& length) {
    // On failure the token and length may already be partly filled, so they may be used only after
    // true; tokenize makes a fresh token for each position.
    const size_t close = s.find('>');
    if (close == std::string_view::npos) return false;
    std::string_view body = s.substr(1, close - 1);
    length = close + 1;
    tok.isTag = true;
    tok.text = std::string(s.substr(0, length));
    tok.closing = !body.empty() && body.front() == '/';
    if (tok.closing) body.remove_prefix(1);
    const size_t eq = body.find('=');
    // Without '=' eq is npos and substr takes the whole body. Only the name is lowered: COLOR=red
    // works, while color=RED stays text because named colours are compared as written.
    const std::string name = lower(body.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : unquote(body.substr(eq + 1));
    if (tok.closing && eq != std::string_view::npos) return false;
    if (name == "b" && eq == std::string_view::npos) {
        tok.kind = TagKind::Bold;
        return true;
    }
    if (name == "i" && eq == std::string_view::npos) {
        tok.kind = TagKind::Italic;
        return true;
    }
    if (name == "color") {
        tok.kind = TagKind::Color;
        return tok.closing || RichTextColor(value, tok.color);
    }
    if (name == "size") {
        tok.kind = TagKind::Size;
        if (tok.closing) return true;
        // At most six digits keep the number, up to 999999, within an int for atoi; signs and
        // spaces fail the digit check.
        if (value.empty() || value.size() > 6) return false;
        for (char c : value)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        tok.size = std::atoi(std::string(value).c_str());
        return tok.size > 0;
    }
    return false;
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::string literal;
    auto flush = [&] {
        if (literal.empty()) return;
        Token t;
        t.text = std::move(literal);
        tokens.push_back(std::move(t));
        // A moved-from string has no specified content, so it is emptied before it collects the
        // next literal.
        literal.clear();
    };
    for (size_t i = 0; i < text.size();) {
        Token tag;
        size_t len = 0;
        if (text[i] == '<' && readTag(text.substr(i), tag, len)) {
            flush();
            tokens.push_back(std::move(tag));
            i += len;
        } else {
            // Only one character is taken, so a stray '<' does not hide a real tag that starts
            // after it.
            literal += text[i++];
        }
    }
    flush();
    // Pair closing tags with the nearest open tag of their kind; tags left unpaired are text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
            continue;
        }
        // The search runs from the innermost open tag outwards. In the order b, i, /b, /i, the /b
        // pairs with b and drops i from the list, so /i finds no partner and both italic tags
        // remain text.
        for (size_t k = open.size(); k-- > 0;) {
            if (tokens[open[k]].kind != t.kind) continue;
            tokens[open[k]].matched = true;
            t.matched = true;
            open.resize(k); // tags opened inside and never closed stay text
            break;
        }
    }
    return tokens;
}

struct Style {
    std::optional<Color> color;
    bool bold, italic;
    int size;
    bool operator==(const Style&) const = default;
};

} // namespace

bool RichTextColor(std::string_view value, Color& out) {
    if (!value.empty() && value.front() == '#') {
        // Only codes with six or eight characters after the '#' reach the parser; a short form
        // such as #f00 is refused, and its tag stays text.
        if (value.size() != 7 && value.size() != 9) return false;
        return Color::Parse(value, out);
    }
    struct Named {
        const char* name;
        uint8_t r, g, b;
    };
    static const Named names[] = {
        {"aqua", 0, 255, 255},        {"black", 0, 0, 0},      {"blue", 0, 0, 255},
        {"brown", 165, 42, 42},       {"cyan", 0, 255, 255},   {"darkblue", 0, 0, 160},
        {"fuchsia", 255, 0, 255},     {"green", 0, 128, 0},    {"grey", 128, 128, 128},
        {"lightblue", 173, 216, 230}, {"lime", 0, 255, 0},     {"magenta", 255, 0, 255},
        {"maroon", 128, 0, 0},        {"navy", 0, 0, 128},     {"olive", 128, 128, 0},
        {"orange", 255, 165, 0},      {"purple", 128, 0, 128}, {"red", 255, 0, 0},
        {"silver", 192, 192, 192},    {"teal", 0, 128, 128},   {"white", 255, 255, 255},
        {"yellow", 255, 255, 0},
    };
    for (const Named& n : names)
        if (value == n.name) {
            out = Color32(n.r, n.g, n.b, 255).ToColor();
            return true;
        }
    return false;
}

std::vector<TextRun> ParseRichText(std::string_view text, bool rich, int baseSize,
                                   FontStyle baseStyle) {
    const Style base{
        std::nullopt, baseStyle == FontStyle::Bold || baseStyle == FontStyle::BoldAndItalic,
        baseStyle == FontStyle::Italic || baseStyle == FontStyle::BoldAndItalic, baseSize};
    std::vector<TextRun> runs;
    auto append = [&](const Style& st, const std::string& piece) {
        if (piece.empty()) return;
        if (!runs.empty()) {
            TextRun& last = runs.back();
            // A piece in the same style as the last run joins it, so an unpaired tag kept as text
            // does not split a run.
            if (Style{last.color, last.bold, last.italic, last.size} == st) {
                last.text += piece;
                return;
            }
        }
        runs.push_back(TextRun{piece, st.color, st.bold, st.italic, st.size});
    };
    if (!rich) {
        append(base, std::string(text));
        return runs;
    }
    // The base style at the bottom is never popped, since each matched closing tag has its own
    // opening tag before it; stack.back() is therefore valid throughout.
    std::vector<Style> stack{base};
    for (const Token& t : tokenize(text)) {
        if (!t.isTag || !t.matched) {
            append(stack.back(), t.text);
            continue;
        }
        if (t.closing) {
            // Pairing guarantees the innermost open matched tag is of this kind.
            stack.pop_back();
            continue;
        }
        // The new style starts as a copy of the enclosing one, so a size tag inside b stays bold,
        // and a single pop restores the outer style whole.
        Style s = stack.back();
        switch (t.kind) {
        case TagKind::Bold:
            s.bold = true;
            break;
        case TagKind::Italic:
            s.italic = true;
            break;
        case TagKind::Color:
            s.color = t.color;
            break;
        case TagKind::Size:
            s.size = t.size;
            break;
        }
        stack.push_back(s);
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // The base size and style have no effect here, as only the text of the runs is read.
    for (const TextRun& r : ParseRichText(text, true, 0, FontStyle::Normal))
        out += r.text;
    return out;
}

} // namespace engine
