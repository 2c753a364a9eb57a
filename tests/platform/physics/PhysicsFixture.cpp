/*
 * Registers EventLog as a component type, with an empty registration body.
 */
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/object/Reflect.h"

namespace corner::test {

CORNER_REGISTER(EventLog) {}

} // namespace corner::test
