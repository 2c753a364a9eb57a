#pragma once
// Scene fields that live in a shared base class but carry each subclass's own name: the type
// builder takes members of the class it registers, so a base member is seen as one of those.
namespace store {

template <class Derived, class Base, class M>
constexpr M Derived::*InheritedField(M Base::*member) {
    return static_cast<M Derived::*>(member);
}

} // namespace store
