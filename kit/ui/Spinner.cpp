/*
 * Turns its own rect each frame by speed times frame time, so the pace does not depend on the
 * frame rate: at 180, a 0.02 s frame gives -3.6 degrees.
 */
#include "kit/ui/Spinner.h"

#include "platform/object/Time.h"
#include "platform/object/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace Corvane {

CORNER_REGISTER(Spinner) {
    t.Field("RotateSpeed", &Spinner::RotateSpeed);
    t.Field("isSpinning", &Spinner::isSpinning);
}

void Spinner::Awake() {
    rectTransform = &engine::RectTransform::Of(gameObject());
    isSpinning = true;
}

void Spinner::Update() {
    if (isSpinning && rectTransform) rectTransform->Rotate(-RotateSpeed * engine::Time::deltaTime());
}

} // namespace Corvane
