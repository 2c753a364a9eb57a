/*
 * Passes a fixed amount of healing to the HealthManager on the root object above the main camera,
 * then destroys its own object.
 */
#include "kit/player/Heal.h"

#include "kit/core/Tools.h"
#include "kit/player/HealthManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(Heal) {
    t.Field("HealAmout", &Heal::HealAmout);
    t.Field("HealSound", &Heal::HealSound);
    t.Method("UseObject", &Heal::UseObject);
}

void Heal::Start() {
    if (engine::Camera* cam = Utility::Tools::MainCamera())
        hm = cam->transform().root()->gameObject().GetComponent<HealthManager>();
}

void Heal::UseObject() {
    if (!hm) return;
    hm->ApplyHeal(HealAmout);
    // ApplyHeal does not update isMaximum; HealthManager's Update does. The use that reaches the
    // cap therefore still consumes the kit, and only a later one is refused.
    if (hm->isMaximum) return; // at the cap: the kit stays for later
    if (HealSound)
        engine::AudioSource::PlayClipAtPoint(HealSound.get(), transform().position(), 1.0f);
    engine::Destroy(&gameObject());
}

} // namespace Corvane
