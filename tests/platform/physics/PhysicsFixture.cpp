#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/scene/Reflect.h"

namespace corner::test {

CORNER_REGISTER(EventLog) {}

} // namespace corner::test
