// Scene-file names of the physics enums.
#include "platform/physics/PhysicsTypes.h"

#include "platform/object/Reflect.h"

namespace engine {

// Each pair ties the string found in scene files to an enumerator, so renaming a string breaks
// files that hold the old one. A mode added to the header has no name here until it gets its own
// pair.
CORNER_ENUM(ForceMode, {"Force", ForceMode::Force}, {"Acceleration", ForceMode::Acceleration},
            {"Impulse", ForceMode::Impulse}, {"VelocityChange", ForceMode::VelocityChange});

// Single flags and the usual groups; code can combine any of them.
CORNER_ENUM(RigidbodyConstraints, {"None", RigidbodyConstraints::None},
            {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
            {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
            {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
            {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
            {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
            {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
            {"FreezePosition", RigidbodyConstraints::FreezePosition},
            {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
            {"FreezeAll", RigidbodyConstraints::FreezeAll});

// The type of Rigidbody's registered collisionDetectionMode field, which starts as Discrete.
CORNER_ENUM(CollisionDetectionMode, {"Discrete", CollisionDetectionMode::Discrete},
            {"Continuous", CollisionDetectionMode::Continuous},
            {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
            {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative});

// Rigidbody registers a field of this type, starting at None, so the choice is kept with the
// body's other settings.
CORNER_ENUM(RigidbodyInterpolation, {"None", RigidbodyInterpolation::None},
            {"Interpolate", RigidbodyInterpolation::Interpolate},
            {"Extrapolate", RigidbodyInterpolation::Extrapolate});

// UseGlobal is no answer in itself: it has to be resolved through Physics::queriesHitTriggers,
// while Ignore and Collide settle the matter for one query.
CORNER_ENUM(QueryTriggerInteraction, {"UseGlobal", QueryTriggerInteraction::UseGlobal},
            {"Ignore", QueryTriggerInteraction::Ignore},
            {"Collide", QueryTriggerInteraction::Collide});

} // namespace engine
