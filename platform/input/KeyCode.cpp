/*
 * Translates between key names and numeric codes through one shared set of tables. The add calls
 * fill a single list, and once it is sorted by code, the name map, the reverse map and the list of
 * all codes are derived from it. The public functions are plain lookups in these tables. During
 * static initialization the canonical names are also passed to EnumRegistry.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/object/Reflect.h"

namespace engine {
namespace {

struct Tables {
    std::vector<std::pair<std::string, int>> named; // canonical names
    std::map<std::string, int, std::less<>> byName; // canonical names and aliases
    std::vector<KeyCode> all;
    std::map<int, std::string> byValue;
};

// As a function-local static, the tables are built on the first call, so the initializer of
// registered and code in other files can use them whatever the order of static initialization.
const Tables& tables() {
    static const Tables t = [] {
        Tables x;
        auto add = [&](std::string n, int v) { x.named.emplace_back(std::move(n), v); };
        add("None", 0); add("Backspace", 8); add("Tab", 9); add("Clear", 12); add("Return", 13);
        add("Pause", 19); add("Escape", 27); add("Space", 32); add("Exclaim", 33);
        add("DoubleQuote", 34); add("Hash", 35); add("Dollar", 36); add("Percent", 37);
        add("Ampersand", 38); add("Quote", 39); add("LeftParen", 40); add("RightParen", 41);
        add("Asterisk", 42); add("Plus", 43); add("Comma", 44); add("Minus", 45); add("Period", 46);
        add("Slash", 47);
        for (int i = 0; i <= 9; ++i) add("Alpha" + std::to_string(i), 48 + i);
        add("Colon", 58); add("Semicolon", 59); add("Less", 60); add("Equals", 61);
        add("Greater", 62); add("Question", 63); add("At", 64); add("LeftBracket", 91);
        add("Backslash", 92); add("RightBracket", 93); add("Caret", 94); add("Underscore", 95);
        add("BackQuote", 96);
        // Names are capitals while the codes are those of the lowercase letters: "A" gives 97 and
        // "Z" gives 122.
        for (int i = 0; i < 26; ++i) add(std::string(1, char('A' + i)), 97 + i);
        add("LeftCurlyBracket", 123); add("Pipe", 124); add("RightCurlyBracket", 125);
        add("Tilde", 126); add("Delete", 127);
        for (int i = 0; i <= 9; ++i) add("Keypad" + std::to_string(i), 256 + i);
        add("KeypadPeriod", 266); add("KeypadDivide", 267); add("KeypadMultiply", 268);
        add("KeypadMinus", 269); add("KeypadPlus", 270); add("KeypadEnter", 271);
        add("KeypadEquals", 272); add("UpArrow", 273); add("DownArrow", 274);
        add("RightArrow", 275); add("LeftArrow", 276); add("Insert", 277); add("Home", 278);
        add("End", 279); add("PageUp", 280); add("PageDown", 281);
        // Counting starts at 1, so F1 is 282 and F15 is 296.
        for (int i = 1; i <= 15; ++i) add("F" + std::to_string(i), 281 + i);
        add("Numlock", 300); add("CapsLock", 301); add("ScrollLock", 302); add("RightShift", 303);
        add("LeftShift", 304); add("RightControl", 305); add("LeftControl", 306);
        add("RightAlt", 307); add("LeftAlt", 308); add("RightCommand", 309);
        add("LeftCommand", 310); add("LeftWindows", 311); add("RightWindows", 312);
        add("AltGr", 313); add("Help", 315); add("Print", 316); add("SysReq", 317);
        add("Break", 318); add("Menu", 319);
        for (int i = 0; i <= 6; ++i) add("Mouse" + std::to_string(i), 323 + i);
        for (int i = 0; i <= 19; ++i) add("JoystickButton" + std::to_string(i), 330 + i);
        // Makes AllKeyCodes and the registered members run in code order, whatever order the add
        // calls are in.
        std::sort(x.named.begin(), x.named.end(),
                  [](auto& a, auto& b) { return a.second < b.second; });
        for (auto& [n, v] : x.named) {
            x.byName[n] = v;
            x.byValue.emplace(v, n);
            x.all.push_back(static_cast<KeyCode>(v));
        }
        // Aliases that mainstream engines accept as well.
        x.byName["RightApple"] = 309;
        // Aliases go into byName alone, so LeftApple resolves to 310 but KeyCodeName for 310 still
        // gives LeftCommand.
        x.byName["LeftApple"] = 310;
        return x;
    }();
    return t;
}

// The variable exists for the side effect of its initializer; its value is not read.
[[maybe_unused]] const bool registered = [] {
    EnumRegistry::Table table;
    table.typeName = "KeyCode";
    for (auto& [n, v] : tables().named) table.members.emplace_back(n, v);
    EnumRegistry::Add(typeid(KeyCode), std::move(table));
    return true;
}();

} // namespace

// Matching is exact and case-sensitive: "E" is found, while "e" gives nullopt.
std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    auto& t = tables();
    auto it = t.byName.find(name);
    if (it == t.byName.end()) return std::nullopt;
    return static_cast<KeyCode>(it->second);
}

// The reference stays valid after the call, since both the tables and the fallback are static. A
// code without an entry, such as 314, gives the empty string.
const std::string& KeyCodeName(KeyCode code) {
    static const std::string empty;
    auto& t = tables();
    auto it = t.byValue.find(static_cast<int>(code));
    return it == t.byValue.end() ? empty : it->second;
}

const std::vector<KeyCode>& AllKeyCodes() { return tables().all; }

} // namespace engine
