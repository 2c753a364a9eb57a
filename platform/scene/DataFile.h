#pragma once
// Reads a plain data file (an animation clip or controller, the store settings) into a reflected
// record, with the same field rules and messages as scene files. Data files hold no references to
// scene objects; a top-level "comment" is the author's note and is skipped. The JSON stays in the
// scene codecs: callers see only their record.
#include <string>
#include <utility>

#include "platform/object/FieldTraits.h"

namespace engine {

// On failure `out` is left as it was and `error` names the file and the problem.
bool ReadDataFile(const std::string& path, const FieldShape& shape, void* out, std::string& error);

template <class Data> bool ReadDataFile(const std::string& path, Data& out, std::string& error) {
    Data data;
    if (!ReadDataFile(path, fields::ShapeOf<Data>(), &data, error)) return false;
    out = std::move(data);
    return true;
}

} // namespace engine
