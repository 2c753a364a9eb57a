/*
 * Publishes the inherited rack fields and the message-hiding method under AppleCollision, so that
 * a scene can set them on this rack.
 */
#include "store/shelves/AppleCollision.h"

#include "platform/object/Reflect.h"
#include "store/shelves/InheritedField.h"

namespace store {

CORNER_REGISTER(AppleCollision) {
    t.Field("rackObjects", InheritedField<AppleCollision>(&RackCollision::rackObjects));
    // Registered because usesCollisionSound() is true here: Start copies this clip into the audio
    // source.
    t.Field("collisionSound", InheritedField<AppleCollision>(&RackCollision::collisionSound));
    t.Field("messageText", InheritedField<AppleCollision>(&RackCollision::messageText));
    t.Field("audioSource", InheritedField<AppleCollision>(&RackCollision::audioSource));
    t.Field("rackCounter", InheritedField<AppleCollision>(&RackCollision::rackCounter));
    t.Field("appleCounter", InheritedField<AppleCollision>(&RackCollision::appleCounter));
    // RackCollision passes the text "HideMessage" to Invoke, so this name must stay the same.
    t.Method("HideMessage", &AppleCollision::HideMessage);
}

} // namespace store
