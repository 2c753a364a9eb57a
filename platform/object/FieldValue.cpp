/*
 * Reads a FieldValue as a number or as text by trying each alternative in turn. Get matches the
 * stored type exactly, so the string "5" is not a number to AsNumber.
 */
#include "platform/object/FieldValue.h"

#include <charconv>

#include "platform/object/Object.h"

namespace engine {

namespace {
std::string number(double v) {
    // The longest shortest-form double takes 24 characters, so 32 always suffice. to_chars writes
    // no terminator, hence the explicit end.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
std::string list(std::initializer_list<float> values) {
    std::string out = "(";
    for (float v : values) {
        // A size above 1 means that something follows the bracket, so 1 and 2.5 give "(1, 2.5)".
        if (out.size() > 1) out += ", ";
        out += number(v);
    }
    return out + ")";
}
} // namespace

bool FieldValue::AsNumber(double& out) const {
    if (auto* b = Get<bool>()) return out = *b ? 1 : 0, true;
    if (auto* i = Get<int64_t>()) return out = static_cast<double>(*i), true;
    if (auto* d = Get<double>()) return out = *d, true;
    return false;
}

std::string FieldValue::ToText() const {
    if (auto* b = Get<bool>()) return *b ? "true" : "false";
    if (auto* i = Get<int64_t>()) return std::to_string(*i);
    if (auto* d = Get<double>()) return number(*d);
    if (auto* s = Get<std::string>()) return *s;
    if (auto* v = Get<Vector2>()) return list({v->x, v->y});
    if (auto* v = Get<Vector3>()) return list({v->x, v->y, v->z});
    if (auto* v = Get<Vector4>()) return list({v->x, v->y, v->z, v->w});
    if (auto* q = Get<Quaternion>()) return list({q->x, q->y, q->z, q->w});
    if (auto* c = Get<Color>()) return c->ToHex();
    if (auto* r = Get<Rect>()) return list({r->x, r->y, r->width, r->height});
    // A null reference gives empty text, the same as none.
    if (auto* o = Get<Ref<Object>>()) return *o ? (*o)->name() : std::string();
    return {};
}

} // namespace engine
