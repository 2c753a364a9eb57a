/*
 * Pauses a tagged spline walker on entry and starts a sequence that resumes it. With the defaults
 * Pause is given 3, while the explicit Resume follows after 2 seconds.
 */
#include "store/customers/TriggerWait.h"

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "store/customers/CustomerBody.h"

namespace store {

CORNER_REGISTER(TriggerWait) {
    t.Field("pauseDuration", &TriggerWait::pauseDuration);
    t.Field("resumeDelay", &TriggerWait::resumeDelay);
}

void TriggerWait::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Customer")) return;
    engine::GameObject& body = BodyOf(other);
    auto* walker = body.GetComponent<engine::SplineWalker>();
    if (!walker) return;
    walker->Pause(pauseDuration);
    engine::Log::Info({"Movement paused for ", body.name()});
    StartSequence(ResumeAfterDelay(walker));
}

engine::Sequence TriggerWait::ResumeAfterDelay(engine::Ref<engine::SplineWalker> walker) {
    co_await engine::WaitForSeconds(resumeDelay);
    // The walker may be destroyed during the wait; the reference then reads empty and the sequence
    // ends.
    if (!walker) co_return;
    walker->Resume();
    engine::Log::Info({"Movement resumed for ", walker->gameObject().name()});
}

} // namespace store
