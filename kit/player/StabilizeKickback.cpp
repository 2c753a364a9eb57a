#include "kit/player/StabilizeKickback.h"

#include "platform/core/Quaternion.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(StabilizeKickback) {
    t.Field("returnSpeed", &StabilizeKickback::returnSpeed);
    t.Field("myTransform", &StabilizeKickback::myTransform);
}

void StabilizeKickback::LateUpdate() {
    if (!myTransform) return;
    // A fraction of what is left each frame: it closes in on rest without a fixed end time.
    myTransform->SetLocalRotation(engine::Quaternion::Slerp(
        myTransform->localRotation(), engine::Quaternion::identity(),
        engine::Time::deltaTime() * returnSpeed));
}

} // namespace Corvane
