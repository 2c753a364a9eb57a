/*
 * Parses a JSON file and hands it to the field codec with a resolver that refuses every reference,
 * so a non-empty reference text anywhere in the record fails the load.
 */
#include "platform/scene/DataFile.h"

#include "platform/scene/FieldCodec.h"

namespace engine {
namespace {
class NoReferences final : public FieldReadContext {
public:
    Object* Resolve(std::string_view text, const TypeQuery&, std::string& error) override {
        error = "'" + std::string(text) + "': data files cannot refer to objects";
        return nullptr;
    }
};
} // namespace

bool ReadDataFile(const std::string& path, const FieldShape& shape, void* out, std::string& error) {
    JsonValue json;
    if (!Json::ParseFile(path, json, error)) return false; // the message names the file
    // The record reader fails on a key it does not know, so the note has to go first.
    if (json.is_object()) json.erase("comment");
    NoReferences context;
    if (!fields::ReadValue(json, shape, out, context, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace engine
