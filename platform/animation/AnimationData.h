#pragma once
// Reads an animation data file (a clip or a controller) into its records, with the same field
// rules and messages as scene files. Data files hold no references to scene objects.
#include <string>

#include "platform/io/Json.h"
#include "platform/scene/FieldTraits.h"

namespace engine {

namespace detail {
class NoReferences final : public FieldReadContext {
public:
    Object* Resolve(std::string_view text, const TypeQuery&, std::string& error) override {
        error = "'" + std::string(text) + "': data files cannot refer to objects";
        return nullptr;
    }
};
} // namespace detail

template <class Data> bool ReadDataFile(const std::string& path, Data& out, std::string& error) {
    JsonValue json;
    if (!Json::ParseFile(path, json, error)) return false; // the message names the file
    detail::NoReferences context;
    Data data;
    if (!fields::Read(json, data, context, error)) {
        error = path + ": " + error;
        return false;
    }
    out = std::move(data);
    return true;
}

} // namespace engine
