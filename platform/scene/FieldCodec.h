#pragma once
// Scene-file text of reflected fields: reads a field from JSON and writes it back, for the scene
// loader, templates, data files and saves. Everything else reads and writes fields as typed values
// (FieldInfo::Get/Set) and never sees JSON.
#include <string>

#include "platform/io/Json.h"
#include "platform/object/FieldTraits.h"

namespace engine {

using JsonValue = nlohmann::ordered_json;

namespace fields {

bool ReadFloat(const JsonValue& j, double& out);
bool ReadVector(const JsonValue& j, float* out, int n, std::string& error);
bool ReadQuaternion(const JsonValue& j, Quaternion& out, std::string& error);
bool ReadColor(const JsonValue& j, Color& out, std::string& error);
bool ReadRect(const JsonValue& j, Rect& out, std::string& error);
bool ReadLayerMask(const JsonValue& j, LayerMask& out, std::string& error);
bool ReadEnum(const JsonValue& j, const std::type_info& type, int64_t& out, std::string& error);
JsonValue WriteEnum(const std::type_info& type, int64_t value);
bool ReadEvent(const JsonValue& j, SceneEvent& out, FieldReadContext& ctx, std::string& error);
JsonValue WriteEvent(const SceneEvent& e, FieldWriteContext& ctx);
std::string JsonTypeName(const JsonValue& j);

// The value at `at`, laid out as `shape`. On failure `error` says why; a list keeps its old
// contents, a record the fields read before the bad one.
bool ReadValue(const JsonValue& j, const FieldShape& shape, void* at, FieldReadContext& ctx,
               std::string& error);
JsonValue WriteValue(const FieldShape& shape, const void* at, FieldWriteContext& ctx);

inline bool ReadField(const FieldInfo& f, void* owner, const JsonValue& j, FieldReadContext& ctx,
                      std::string& error) {
    return ReadValue(j, *f.shape, f.At(owner), ctx, error);
}
inline JsonValue WriteField(const FieldInfo& f, const void* owner, FieldWriteContext& ctx) {
    return WriteValue(*f.shape, f.At(owner), ctx);
}

template <class M> bool Read(const JsonValue& j, M& out, FieldReadContext& ctx, std::string& error) {
    return ReadValue(j, ShapeOf<M>(), &out, ctx, error);
}
template <class M> JsonValue Write(const M& v, FieldWriteContext& ctx) {
    return WriteValue(ShapeOf<M>(), &v, ctx);
}

} // namespace fields
} // namespace engine
