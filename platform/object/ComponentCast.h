#pragma once
// A checked downcast of a component, as dynamic_cast but fast where it can be: component classes
// carry their reflection entry, and when both the wanted class and the object's own class have
// their exact entry, the chain of bases in those entries answers the question. Anything else
// (interfaces, classes without an entry of their own) goes through dynamic_cast.
#include <type_traits>
#include <typeinfo>

#include "platform/object/Component.h"
#include "platform/object/TypeInfo.h"

namespace engine {

template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<Component, Plain> && requires { Plain::StaticType(); }) {
        const TypeInfo& want = Plain::StaticType();
        const TypeInfo& have = c->GetType();
        if (want.cppType == &typeid(Plain) && have.cppType == &typeid(*c))
            return have.IsA(want) ? static_cast<T*>(c) : nullptr;
    }
    return dynamic_cast<T*>(c);
}

template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

} // namespace engine
