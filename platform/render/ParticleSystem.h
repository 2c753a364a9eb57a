#pragma once
// ParticleSystem: sparks, smoke and dust, simulated on the CPU by the RenderSystem in frame step 5
// (position, velocity, age, size, colour per particle), so the backend only draws camera-facing
// quads. The fields are the mainstream main, emission and shape settings, flattened.
//
// Playback: Play starts (or resumes after Pause); a looping system emits until stopped; a
// non-looping one stops emitting after `duration` and stops playing once its last particle has
// died. Stop stops emitting and lets the live particles finish (or clears them with
// StopEmittingAndClear). Disabling the component clears it; enabling it plays when
// `playOnAwake` is set.
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/render/Material.h"
#include "platform/object/FieldTraits.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

// `count` particles at `time` seconds into each cycle, repeated `cycles` times every
// `repeatInterval` seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycles = 1;
    float repeatInterval = 0.01f;
    static void Reflect(RecordBuilder<ParticleBurst>& b);
};

struct Particle {
    Vector3 position; // in the simulation space (the object's local space, or world)
    Vector3 velocity; // same space, units per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor = Color::white();
    Color color = Color::white();
};

class ParticleSystem : public Behaviour {
    CORNER_COMPONENT(ParticleSystem, Behaviour)
public:
    // Main.
    float duration = 5.0f; // one emission cycle, seconds
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f; // times world gravity (9.81 down)
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape: where particles start and which way they fly (cone and box along the object's +Z).
    ParticleSystemShapeType shape = ParticleSystemShapeType::Cone;
    float shapeAngle = 25.0f; // cone: half angle, degrees
    float shapeRadius = 1.0f; // cone, sphere: radius; box: half size
    // Over lifetime: colour and size run from the start values to these.
    bool colorOverLifetime = false;
    Color endColor = Color::clear();
    bool sizeOverLifetime = false;
    float endSize = 0.0f;
    // Drawn with this material ("Particles" shader, its main texture on each quad).
    Ref<Material> material;
    // 0: a seed of its own per system.
    std::uint32_t randomSeed = 0;

    void Play();
    void Stop() { Stop(ParticleSystemStopBehavior::StopEmitting); }
    void Stop(ParticleSystemStopBehavior behavior);
    void Pause();
    void Clear() { particles_.clear(); }
    // Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    // Not playing, not paused, and no particle left.
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    // Playing, or particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space, whichever the simulation space.
    Vector3 WorldPosition(const Particle& p) const;

    // Advances the simulation (the RenderSystem calls it each frame while the component is
    // enabled); public so tools and tests can step a system by hand.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    void EmitOne();
    void EmitOver(float from, float to, float seconds);
    float Duration() const;

    std::vector<Particle> particles_;
    RandomGenerator random_;
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool resumePlaying_ = false; // Play after Pause carries on playing
    bool emitting_ = false;
    mutable bool warnedDuration_ = false;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    float rateCarry_ = 0.0f; // fraction of a particle owed by the rate so far
};

} // namespace engine
