/*
 * Simulates a pool of particles step by step and decides when new ones are born. Simulate drives
 * it: it ages, removes and moves the live particles, then uses up the start delay and cuts the
 * rest of the step at cycle ends. Each piece goes to EmitOver, which turns time into whole
 * particles and due bursts, and EmitOne places each one by shape. Play, Stop and Pause mostly
 * switch the flags that Simulate reads.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/object/Reflect.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
// The floor keeps the cycle loop in Simulate finite: a looping cycle of 0 seconds would use up no
// time per turn and never end.
constexpr float kMinDuration = 0.01f;
} // namespace

CORNER_ENUM(ParticleSystemSimulationSpace, {"Local", ParticleSystemSimulationSpace::Local},
            {"World", ParticleSystemSimulationSpace::World});
CORNER_ENUM(ParticleSystemShapeType, {"Sphere", ParticleSystemShapeType::Sphere},
            {"Hemisphere", ParticleSystemShapeType::Hemisphere},
            {"Cone", ParticleSystemShapeType::Cone}, {"Box", ParticleSystemShapeType::Box});
CORNER_ENUM(ParticleSystemStopBehavior,
            {"StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear},
            {"StopEmitting", ParticleSystemStopBehavior::StopEmitting});

void ParticleBurst::Reflect(RecordBuilder<ParticleBurst>& b) {
    b.Field("time", &ParticleBurst::time);
    b.Field("count", &ParticleBurst::count);
    b.Field("cycles", &ParticleBurst::cycles);
    b.Field("repeatInterval", &ParticleBurst::repeatInterval);
}

// Settings only: the clock, the playback flags and the live particles are left out.
CORNER_REGISTER(ParticleSystem) {
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("endColor", &ParticleSystem::endColor);
    t.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    t.Field("endSize", &ParticleSystem::endSize);
    t.Field("material", &ParticleSystem::material);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Method("Play", &ParticleSystem::Play);
    // Stop is overloaded, so the cast picks the version without arguments, which lets live
    // particles finish.
    t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
    t.Method("Pause", &ParticleSystem::Pause);
    t.Method("Clear", &ParticleSystem::Clear);
    t.Method("Emit", &ParticleSystem::Emit);
}

ParticleSystem::~ParticleSystem() { RenderRegistry::Remove(this); }

void ParticleSystem::OnEnable() {
    RenderRegistry::Add(this);
    if (playOnAwake) Play();
}

// Stop also drops a pause, so a later Play begins a new cycle instead of resuming.
void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(this);
    Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    paused_ = false;
}

// A NaN duration fails the comparison too and gets the minimum. The warning comes once per system,
// since Simulate asks on every emitting step.
float ParticleSystem::Duration() const {
    if (duration >= kMinDuration) return duration;
    if (!warnedDuration_) {
        Log::Warning("ParticleSystem '" + name() + "': duration " + std::to_string(duration) +
                     " is too short; using " + std::to_string(kMinDuration));
        warnedDuration_ = true;
    }
    return kMinDuration;
}

// Resuming keeps the clock, the carry and the remaining delay. If the pause caught only leftover
// particles of a stopped system, they are unfrozen and a new cycle starts.
void ParticleSystem::Play() {
    if (paused_) { // resume where it was
        paused_ = false;
        if (resumePlaying_) {
            playing_ = true;
            return;
        }
    }
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    delayLeft_ = std::max(0.0f, startDelay);
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    playing_ = false;
    paused_ = false;
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

// A second Pause must not get through: playing_ is already false by then, and resumePlaying_ would
// forget that the system was running.
void ParticleSystem::Pause() {
    if (paused_ || (!playing_ && particles_.empty())) return;
    resumePlaying_ = playing_;
    paused_ = true;
    playing_ = false;
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        Log::Warning("ParticleSystem '" + name() + "': Emit(" + std::to_string(count) +
                     ") ignored");
        return;
    }
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the cap the particle is dropped, not postponed. The signed cast makes a negative
    // maxParticles refuse everything.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // Seeding waits for the first particle, so a randomSeed set after construction still counts;
    // changing it later has no effect.
    if (!seeded_) {
        random_.InitState(randomSeed != 0
                              ? randomSeed
                              : static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u);
        seeded_ = true;
    }
    Vector3 pos, dir;
    const float radius = std::max(0.0f, shapeRadius);
    switch (shape) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
        dir = random_.onUnitSphere();
        // Mirroring the lower half keeps the directions evenly spread without drawing again.
        if (shape == ParticleSystemShapeType::Hemisphere && dir.z < 0) dir.z = -dir.z;
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius, which encloses an eighth of the volume.
        pos = dir * (radius * std::cbrt(random_.Value()));
        break;
    }
    // The square root does the same for the disc's area: a draw of 0.25 gives half the radius.
    case ParticleSystemShapeType::Cone: {
        // A point on the base disc; the further out, the more the direction leans outwards.
        float r = radius * std::sqrt(random_.Value());
        float phi = random_.Range(0.0f, 2.0f * Mathf::PI);
        // With shapeAngle 25, a point halfway out tilts 12.5 degrees. A zero radius has no such
        // ratio, so the tilt is random.
        float tilt = Mathf::Clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad *
                     (radius > 0 ? r / radius : random_.Value());
        pos = {r * std::cos(phi), r * std::sin(phi), 0};
        dir = {std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt)};
        break;
    }
    case ParticleSystemShapeType::Box:
        pos = {random_.Range(-radius, radius), random_.Range(-radius, radius),
               random_.Range(-radius, radius)};
        dir = Vector3::forward();
        break;
    }
    Particle p;
    // World particles take the transform once, at birth, and then ignore the object's movement;
    // local ones follow it through WorldPosition.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * startSpeed;
    } else {
        p.position = pos;
        p.velocity = dir * startSpeed;
    }
    // Copies, so later changes to the start fields reach only new particles, while endColor and
    // endSize are read live.
    p.lifetime = startLifetime;
    p.startSize = p.size = startSize;
    p.startColor = p.color = startColor;
    particles_.push_back(p);
}

// Emission owed for `seconds` of the cycle, from `from` to `to` seconds into it.
void ParticleSystem::EmitOver(float from, float to, float seconds) {
    // Switches off bursts as well as the rate.
    if (!emissionEnabled) return;
    // At 10 per second, steps of 0.016 s owe 0.16 each; the seventh reaches 1.12, emits one
    // particle and carries 0.12.
    rateCarry_ += std::max(0.0f, rateOverTime) * seconds;
    int n = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        EmitOne();
    for (const ParticleBurst& b : bursts) {
        int cycles = std::max(1, b.cycles);
        for (int k = 0; k < cycles; ++k) {
            float at = b.time + static_cast<float>(k) * std::max(0.0f, b.repeatInterval);
            // The half-open window makes a burst on the border of two steps fire once. One at or
            // past the cycle's end never fires.
            if (at >= from && at < to)
                for (int i = 0; i < b.count; ++i)
                    EmitOne();
        }
    }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (paused_ || !(dt > 0)) return;

    // Live particles first, so the ones emitted below start this frame at age 0.
    Vector3 gravity(0, -kGravity * gravityModifier, 0);
    // Local velocities need gravity in local axes, or particles of a tilted object would not fall
    // straight down in the world.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    // The predicate also does the ageing, which works because it runs exactly once per particle.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Survivors are younger than their lifetime, so t stays below 1: age 1.25 of 5 gives 0.25.
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
        if (colorOverLifetime) p.color = Color::Lerp(p.startColor, endColor, t);
        if (sizeOverLifetime) p.size = Mathf::Lerp(p.startSize, endSize, t);
    }

    // A stopped system gets this far, so its remaining particles still move and die.
    if (!playing_) return;
    if (emitting_) {
        float left = dt;
        // Only the time left after the delay emits: with 0.1 s of delay and a 0.3 s step, 0.2 s
        // remain.
        if (delayLeft_ > 0) {
            float used = std::min(delayLeft_, left);
            delayLeft_ -= used;
            left -= used;
        }
        const float cycle = Duration();
        // One turn per cycle touched: with duration 1 and the clock at 0.9, a 0.3 s step emits
        // over 0.1 s, wraps, then over 0.2 s.
        while (left > 0 && emitting_) {
            // The rate is owed for the time itself, not for a difference of clock readings, so
            // rounding in the clock never loses a particle.
            bool cycleEnds = time_ + left >= cycle;
            // The clock can be past the end if duration was shortened during play; the span is
            // then 0 and the cycle ends at once.
            float span = cycleEnds ? std::max(0.0f, cycle - time_) : left;
            EmitOver(time_, cycleEnds ? cycle : time_ + span, span);
            left -= span;
            time_ += span;
            if (cycleEnds) {
                if (loop)
                    time_ = 0; // bursts fire again in the next cycle
                else
                    emitting_ = false;
            } else {
                break;
            }
        }
    }
    // During the start delay emitting_ is still true, so an empty system that is waiting does not
    // count as finished.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World
               ? p.position
               : transform().TransformPoint(p.position);
}

} // namespace engine
