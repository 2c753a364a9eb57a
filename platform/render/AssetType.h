#pragma once
// Reflection entries for asset classes (materials, meshes, textures). Assets are read by their own
// loaders, so the entry only names the class for messages and reference checks.
#include <typeinfo>

#include "platform/object/TypeInfo.h"

namespace engine {

template <class T> const TypeInfo& AssetTypeInfo(const char* name) {
    static const TypeInfo info = [name] {
        TypeInfo t;
        t.name = name;
        t.cppType = &typeid(T);
        return t;
    }();
    return info;
}

} // namespace engine
