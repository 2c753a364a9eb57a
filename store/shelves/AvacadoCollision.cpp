/*
 * Publishes the inherited rack fields and the message-hiding method under AvacadoCollision, for a
 * rack without a clip of its own.
 */
#include "store/shelves/AvacadoCollision.h"

#include "platform/object/Reflect.h"
#include "store/shelves/InheritedField.h"

namespace store {

// No collisionSound: this rack plays whatever its audio source already holds.
CORNER_REGISTER(AvacadoCollision) {
    t.Field("rackObjects", InheritedField<AvacadoCollision>(&RackCollision::rackObjects));
    t.Field("messageText", InheritedField<AvacadoCollision>(&RackCollision::messageText));
    // When this is unset, Start takes the object's own audio source or adds one.
    t.Field("audioSource", InheritedField<AvacadoCollision>(&RackCollision::audioSource));
    t.Field("rackCounter", InheritedField<AvacadoCollision>(&RackCollision::rackCounter));
    // Counts the goods shown, which RackCollision finds by the tag "Apple" on this rack too.
    t.Field("appleCounter", InheritedField<AvacadoCollision>(&RackCollision::appleCounter));
    t.Method("HideMessage", &AvacadoCollision::HideMessage);
}

} // namespace store
