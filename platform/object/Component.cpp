/*
 * Passes a component's calls on to their owners: identity and messages go to its GameObject, the
 * enabled switch to World, and sequences and delayed calls to the Scheduler. The GameObject
 * forwards dereference gameObject_ without a test, so AttachTo must have run before them. Only
 * isActiveAndEnabled copes with a component that has no owner yet.
 */
#include "platform/object/Component.h"

#include "platform/object/Scheduler.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Component) {}
CORNER_REGISTER(Behaviour) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::SetEnabled(bool enabled) { World::Get().SetEnabled(*this, enabled); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    return Scheduler::Get().Start(*this, std::move(sequence));
}
void Component::StopSequence(SequenceHandle handle) { Scheduler::Get().Stop(handle); }
void Component::StopAllSequences() { Scheduler::Get().StopAll(*this); }

// The repeat rate of 0 is all that sets this apart from InvokeRepeating, so both forms share one
// Scheduler entry point.
void Component::Invoke(const std::string& method, float delay) {
    Scheduler::Get().Invoke(*this, method, delay, 0);
}
void Component::InvokeRepeating(const std::string& method, float delay, float repeatRate) {
    Scheduler::Get().Invoke(*this, method, delay, repeatRate);
}
// A null method pointer stands for every method of this component; the overload below passes the
// address of one name instead. IsInvoking follows the same convention.
void Component::CancelInvoke() { Scheduler::Get().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) {
    Scheduler::Get().CancelInvoke(*this, &method);
}
bool Component::IsInvoking() const { return Scheduler::Get().IsInvoking(*this, nullptr); }
bool Component::IsInvoking(const std::string& method) const {
    return Scheduler::Get().IsInvoking(*this, &method);
}

void Component::SendMessage(const std::string& method, const Variant& arg) const {
    gameObject_->SendMessage(method, arg);
}

} // namespace engine
