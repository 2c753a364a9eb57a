// Collision rules, and the trigger and collision events of the physics system.
#include <bit>
#include <limits>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// Contact points farther apart than this are kept by Bullet for stability, not touching.
constexpr float kTouchDistance = 0.01f;
// Stands in for an event index when a pair's stay was left out, so that further contact records of
// the pair in the same step add no points to some other event.
constexpr size_t kSkipped = std::numeric_limits<size_t>::max();

// A controller counts as having a body even when its body pointer is null, so it can set off
// static triggers.
bool HasBody(const bullet::Actor& a) {
    return a.body != nullptr || a.kind == bullet::ActorKind::Controller;
}

// A body's actor holds its colliders as children, some of which may have no collider; the other
// kinds hold at most one collider of their own.
template <class F> void ForEachCollider(const bullet::Actor& a, F&& f) {
    if (a.kind == bullet::ActorKind::Body) {
        for (const auto& ch : a.children)
            if (ch.collider) f(*ch.collider);
    } else if (a.collider) {
        f(*a.collider);
    }
}

} // namespace

// --- rules -----------------------------------------------------------------------------------

uint64_t PhysicsSystem::PairKey(const Collider& a, const Collider& b) {
    // The cast to 32 bits keeps a negative id from spreading its sign into the upper half. The
    // smaller id goes on top, so ids 7 and 3 give (3 << 32) | 7 in either order.
    uint64_t x = static_cast<uint32_t>(a.GetInstanceID());
    uint64_t y = static_cast<uint32_t>(b.GetInstanceID());
    return x < y ? (x << 32) | y : (y << 32) | x;
}

// Reads only one half of the layer table, which is enough because IgnoreLayerCollision changes
// both halves together. A layer is used as an index here, so it must lie in 0 to 31.
bool PhysicsSystem::MayTouch(const Collider& a, const Collider& b) const {
    const int la = a.gameObject().layer(), lb = b.gameObject().layer();
    if ((collides_[la] & (1u << lb)) == 0) return false;
    return ignoredPairs_.empty() || !ignoredPairs_.contains(PairKey(a, b));
}

bool PhysicsSystem::ShouldCollide(const Collider& a, const Collider& b) const {
    return MayTouch(a, b);
}

// Judges whole actors, so it must agree as soon as one collider of each side could touch;
// ShouldCollide then judges single colliders.
bool PhysicsSystem::ShouldPair(const bullet::Actor& a, const bullet::Actor& b) const {
    if (a.object == b.object) return false; // an object never touches itself
    // A body's triggers are actors of their own and must not meet their own body. Two null bodies
    // do not count as the same one, or a controller without a body could not meet a static
    // trigger.
    if (a.body && a.body == b.body) return false;
    if (a.trigger || b.trigger) {
        // Trigger events need a body (or a controller) on one side.
        if (!HasBody(a) && !HasBody(b)) return false;
    } else if (!a.dynamic && !b.dynamic) {
        return false; // neither side is simulated: nothing would respond or report
    }
    bool layers = false;
    // Each round takes the lowest set bit and then clears it: layerBits 0b1010 tests layer 1, then
    // layer 3. One layer of `a` that collides with one layer of `b` is enough.
    for (uint32_t bits = a.layerBits; bits && !layers; bits &= bits - 1)
        layers = (collides_[std::countr_zero(bits)] & b.layerBits) != 0;
    if (!layers) return false;
    if (ignoredPairs_.empty()) return true;
    // Paired unless every collider combination of the two is ignored.
    bool any = false;
    // MayTouch looks at the layers again, since the combined bits above may have matched through a
    // different child than the one whose pair is ignored.
    ForEachCollider(a, [&](const Collider& ca) {
        ForEachCollider(b, [&](const Collider& cb) { any = any || MayTouch(ca, cb); });
    });
    return any;
}

// Both rule sets are reset before the first Refilter, so that actors are judged by the new rules.
// Colliders with their own actor and the compound actors of bodies sit in separate lists, hence
// two loops.
void PhysicsSystem::ResetRules() {
    for (uint32_t& m : collides_)
        m = 0xFFFFFFFFu;
    ignoredPairs_.clear();
    for (Collider* c : colliders_)
        if (c->physicsState().actor) world_->Refilter(c->physicsState().actor);
    for (Rigidbody* rb : bodies_)
        if (rb->physicsState().actor) world_->Refilter(rb->physicsState().actor);
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0 to 31, got " + ToString(a) +
                   " and " + ToString(b));
        return;
    }
    // An unchanged rule returns early and spares the refiltering of every actor on the two layers.
    const bool was = (collides_[a] & (1u << b)) == 0;
    if (was == ignore) return;
    // Both directions are written to keep the table symmetric: ignoring 8 and 9 clears bit 9 in
    // row 8 and bit 8 in row 9. With a equal to b both lines touch the same bit.
    if (ignore) {
        collides_[a] &= ~(1u << b);
        collides_[b] &= ~(1u << a);
    } else {
        collides_[a] |= 1u << b;
        collides_[b] |= 1u << a;
    }
    // A body's layerBits join the layers of all its children, so a compound is refiltered if even
    // one child lies on either layer.
    const uint32_t affected = (1u << a) | (1u << b);
    for (Collider* c : colliders_)
        if (auto* actor = c->physicsState().actor; actor && (actor->layerBits & affected))
            world_->Refilter(actor);
    for (Rigidbody* rb : bodies_)
        if (auto* actor = rb->physicsState().actor; actor && (actor->layerBits & affected))
            world_->Refilter(actor);
}

// Layers out of range count as not ignored, and unlike the setter this logs nothing.
bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (collides_[a] & (1u << b)) == 0;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = PairKey(a, b);
    if (ignore == ignoredPairs_.contains(key)) return;
    if (ignore)
        ignoredPairs_.insert(key);
    else
        ignoredPairs_.erase(key);
    // Colliders still waiting to be built get their actors first, so that ActorOf finds the
    // current ones. The rule is already stored by then and holds for whatever this builds.
    Flush();
    for (Collider* c : {&a, &b})
        if (bullet::Actor* actor = ActorOf(*c)) world_->Refilter(actor);
}

bool PhysicsSystem::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return ignoredPairs_.contains(PairKey(a, b));
}

// --- queries helpers -------------------------------------------------------------------------

bullet::Actor* PhysicsSystem::ActorOf(const Collider& c) const {
    // A collider's own actor comes first (static ones, triggers, controllers), then the compound
    // of its body. Null means it is in neither, so callers must check.
    const auto& s = c.physicsState();
    if (s.actor) return s.actor;
    if (s.body && s.child >= 0) return s.body->physicsState().actor;
    return nullptr;
}

// The index goes with the actor from ActorOf. A collider with its own actor is child 0, and so is
// one without a body; a collider that has a body but no place in the compound yields its stored
// index, which may be negative.
int PhysicsSystem::ChildOf(const Collider& c) const {
    const auto& s = c.physicsState();
    return !s.actor && s.body ? s.child : 0;
}

bullet::QueryFilter PhysicsSystem::Filter(QueryMask mask, QueryTriggerInteraction triggers) const {
    bullet::QueryFilter f;
    f.layerMask = mask.bits;
    // UseGlobal reads the global switch when the filter is made, so a later change of the switch
    // does not reach a filter already built.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    f.hitBackfaces = Physics::queriesHitBackfaces;
    return f;
}

void PhysicsSystem::FillHit(const bullet::Hit& hit, const Vector3&, const Vector3&, float length,
                            RaycastHit& out) const {
    out = {};
    const bullet::Actor& a = *hit.actor;
    Collider* c = a.ColliderOf(hit.child);
    out.point = hit.point;
    out.normal = hit.normal;
    // The fraction is a share of the cast length: 0.25 of a cast of 20 gives a distance of 5.
    out.distance = hit.fraction * length;
    out.collider = c;
    out.triangleIndex = hit.triangle;
    // Without a collider the body, transform and object keep the cleared values from the top.
    if (!c) return;
    // The actor knows the collider's body (an actor is made again when that changes) and what a
    // hit reports, so the collider and its transform are not read.
    out.rigidbody = a.body;
    out.transform = a.hitTransform;
    out.gameObject = a.hitObject;
}

// --- events ----------------------------------------------------------------------------------

void PhysicsSystem::DropPairs(const Collider& c) {
    // With its pairs gone, a removed collider gets no Exit from the next CollectEvents, and no
    // pair is left pointing at it.
    std::erase_if(pairs_, [&c](const auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
    // Events are emptied, not erased, because AfterFixedStep may be walking the list by index at
    // this moment; Raise passes over the empty ones.
    for (Event& e : events_)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

// Compares the contacts of this step with the remembered pairs: an unknown pair enters, a known
// one stays, and one that no record mentioned exits.
void PhysicsSystem::CollectEvents() {
    // Counting up first makes each remembered pair stale until a record refreshes it. The first
    // step is 1, so the seenStep of 0 in a new pair cannot pass for current.
    ++stepCount_;
    contacts_.clear();
    world_->CollectContacts(kTouchDistance, contacts_);

    // PostStep has already written the velocities after the impact, so bodies report the one
    // ApplyPending saved before the step, which still shows how fast they met.
    auto velocityOf = [](const Collider& c) {
        if (auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
        if (Rigidbody* rb = c.physicsState().body) return rb->physicsState().stepStartVelocity;
        return Vector3::zero();
    };
    // A collider without a body, or whose body has no actor, counts as asleep, so a sleeping box
    // on a static floor stops reporting stays. A controller counts as awake.
    auto asleep = [this](const Collider& c) {
        if (c.isController()) return false;
        Rigidbody* rb = c.physicsState().body;
        return !rb || !rb->physicsState().actor || world_->IsSleeping(rb->physicsState().actor);
    };

    for (const bullet::ContactRecord& rec : contacts_) {
        Collider* ca = rec.a->ColliderOf(rec.childA);
        Collider* cb = rec.b->ColliderOf(rec.childB);
        if (!ca || !cb || ca == cb) continue;
        if (!ca->physicsState().registered || !cb->physicsState().registered) continue;
        const bool trigger = rec.a->trigger || rec.b->trigger;
        const uint64_t key = PairKey(*ca, *cb);
        auto [it, fresh] = pairs_.try_emplace(key);
        Pair& p = it->second;
        // The seenStep test limits this to the pair's first record of the step; later records
        // cannot end the contact again.
        if (!fresh && p.trigger != trigger && p.seenStep != stepCount_) {
            // It stopped or started being a trigger: end the old kind of contact first.
            events_.push_back({Event::Exit, p.trigger, p.a, p.b, {}, {}, {}});
            fresh = true;
        }
        // Assigning a whole new Pair also puts eventStep back to -1, so the check below queues an
        // Enter even for a pair that has just changed kind.
        if (fresh) {
            // The older collider goes first, so the order of delivery does not depend on Bullet.
            if (ca->GetInstanceID() < cb->GetInstanceID())
                p = {ca, cb, trigger, 0};
            else
                p = {cb, ca, trigger, 0};
        }

        size_t index;
        if (p.eventStep == stepCount_) { // a pair Bullet reports twice (several manifolds)
            index = p.eventIndex;
        } else {
            const Event::Kind kind = fresh ? Event::Enter : Event::Stay;
            // Resting bodies that have gone to sleep report no stays, as mainstream engines.
            if (kind == Event::Stay && !trigger && asleep(*ca) && asleep(*cb))
                index = kSkipped;
            else {
                events_.push_back(
                    {kind, trigger, p.a, p.b, {}, velocityOf(*p.a), velocityOf(*p.b)});
                index = events_.size() - 1;
            }
            p.eventStep = stepCount_;
            // An index is kept, not a pointer, because events_ may move its storage as it grows.
            p.eventIndex = index;
        }
        // Set even when the stay was left out, or a pair of sleeping bodies would get an Exit in
        // the loop below.
        p.seenStep = stepCount_;
        if (index == kSkipped || trigger) continue;
        Event& e = events_[index];
        // Swapping the pair's order turns the normal too. If the record has box 9 as a and floor 4
        // as b with normal (0, 1, 0), the event has the floor as a, and the normal becomes (0, -1,
        // 0).
        const float sign = e.a == ca ? 1.0f : -1.0f; // record normals run from b to a
        for (int k = 0; k < rec.count; ++k) {
            bullet::ContactRecord::Point pt = rec.points[k];
            pt.normalOnB = pt.normalOnB * sign;
            e.points.push_back(pt);
        }
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep == stepCount_) {
            ++it;
            continue;
        }
        // The colliders are still read for their velocities, so no pair may outlive them;
        // DropPairs sees to that. The event must be queued before the erase, which ends the life
        // of `p`.
        const Pair& p = it->second;
        events_.push_back(
            {Event::Exit, p.trigger, p.a, p.b, {}, velocityOf(*p.a), velocityOf(*p.b)});
        it = pairs_.erase(it);
    }
}

// Goes in the order CollectEvents queued, so a pair that changed kind hears the Exit of the old
// contact before the Enter of the new one.
void PhysicsSystem::AfterFixedStep() {
    // Handlers may null entries (a collider went away) but never add any: the list is stable.
    for (size_t i = 0; i < events_.size(); ++i)
        Raise(events_[i]);
    events_.clear();
}

void PhysicsSystem::Raise(const Event& event) {
    if (!event.a || !event.b) return;
    const Event e = event; // handlers may change the list's entries
    Ref<Collider> refA(e.a), refB(e.b);
    // Asked again before each component, because any handler may destroy or disable one of the
    // colliders; the remaining receivers then hear nothing.
    auto live = [&] {
        return refA && refB && refA->physicsState().registered && refB->physicsState().registered;
    };
    if (!live()) return;

    auto deliver = [&](Collider& self, Collider& other, bool selfIsA) {
        Collision collision;
        if (!e.trigger) {
            collision.collider = &other;
            collision.rigidbody = other.physicsState().body;
            // The body's object stands for the whole: hitting a collider on a child of a car
            // reports the car, while `collider` still names the part.
            GameObject& og =
                collision.rigidbody ? collision.rigidbody->gameObject() : other.gameObject();
            collision.gameObject = &og;
            collision.transform = &og.transform();
            // This is the other side's velocity as seen from the receiver. If A moves at (2, 0, 0)
            // into a resting B, A is told (-2, 0, 0) and B (2, 0, 0).
            collision.relativeVelocity =
                selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            // Event normals run from b to a, so turning them for b makes them point towards the
            // receiver on both sides.
            for (const auto& p : e.points)
                collision.contacts.push_back(
                    {p.point, selfIsA ? p.normalOnB : -p.normalOnB, p.distance, &self, &other});
        }
        // The collider's object hears it, and so does its body's object when that is another.
        GameObject* receivers[2] = {&self.gameObject(), nullptr};
        if (Rigidbody* rb = self.physicsState().body; rb && &rb->gameObject() != receivers[0])
            receivers[1] = &rb->gameObject();
        for (GameObject* go : receivers) {
            if (!go) continue;
            Ref<GameObject> keep(go);
            // The size is read again each round and the object is held through a Ref, since a
            // handler may add or remove components or destroy the object.
            for (size_t i = 0; keep && i < keep->components().size(); ++i) {
                if (!live()) return;
                Component* comp = keep->components()[i].get();
                if (comp->engineState().destroyed) continue;
                const uint32_t hooks = comp->GetType().hooks;
                if (e.trigger && (hooks & HookTriggers)) {
                    if (e.kind == Event::Enter)
                        comp->OnTriggerEnter(other);
                    else if (e.kind == Event::Stay)
                        comp->OnTriggerStay(other);
                    else
                        comp->OnTriggerExit(other);
                } else if (!e.trigger && (hooks & HookCollisions)) {
                    if (e.kind == Event::Enter)
                        comp->OnCollisionEnter(collision);
                    else if (e.kind == Event::Stay)
                        comp->OnCollisionStay(collision);
                    else
                        comp->OnCollisionExit(collision);
                }
            }
        }
    };
    deliver(*refA, *refB, true);
    // The first delivery may have ended either collider, so both are checked before the references
    // are followed again.
    if (live()) deliver(*refB, *refA, false);
}

} // namespace engine
