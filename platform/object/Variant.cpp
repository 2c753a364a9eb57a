/*
 * Converts the stored call argument to whatever type the callee asks for. Each accessor tries the
 * held alternatives in turn and falls back to false, zero, empty text or null when none converts,
 * so a mismatched argument gives a neutral value instead of an error.
 */
#include "platform/object/Variant.h"

#include <charconv>

namespace engine {

bool Variant::AsBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    if (auto* i = std::get_if<int>(&value)) return *i != 0;
    if (auto* f = std::get_if<float>(&value)) return *f != 0.0f;
    // Only these two spellings count as true; "1" and "TRUE" give false.
    if (auto* s = std::get_if<std::string>(&value)) return *s == "true" || *s == "True";
    if (auto* o = std::get_if<Ref<Object>>(&value)) return static_cast<bool>(*o);
    return false;
}

int Variant::AsInt() const {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (auto* i = std::get_if<int>(&value)) return *i;
    if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
    if (auto* s = std::get_if<std::string>(&value)) {
        int v = 0;
        // Reads a leading number and ignores what follows: "12abc" gives 12. On failure v keeps
        // its 0, as with "abc" or a number too big for int.
        std::from_chars(s->data(), s->data() + s->size(), v);
        return v;
    }
    return 0;
}

float Variant::AsFloat() const {
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
    if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* s = std::get_if<std::string>(&value)) {
        float v = 0;
        std::from_chars(s->data(), s->data() + s->size(), v);
        return v;
    }
    return 0.0f;
}

std::string Variant::AsString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) {
        char buf[32];
        // Writes the shortest text that reads back as the same float, without a terminator, so
        // r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    if (auto* o = std::get_if<Ref<Object>>(&value)) return *o ? (*o)->name() : std::string();
    return {};
}

Object* Variant::AsObject() const {
    if (auto* o = std::get_if<Ref<Object>>(&value)) return o->get();
    return nullptr;
}

} // namespace engine
