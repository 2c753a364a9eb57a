/*
 * Turns held keys into the motion of a character capsule, once per frame. Update reads the
 * bindings, ramps the axes, then takes one of two paths: on a ladder LadderStep moves the capsule
 * itself and the frame ends; otherwise GroundStep or AirStep prepares moveDirection, animation and
 * stance follow, gravity is taken off and one Move yields the grounded flag that picks the next
 * frame's path. moveDirection thus carries the vertical speed from frame to frame. Trigger
 * callbacks switch the ladder path on and off, while sequences spread the stance lock-out and the
 * landing jolt over later frames.
 */
#include "kit/player/PlayerController.h"

#include "kit/config/InputController.h"
#include "kit/core/InputHelper.h"
#include "kit/core/ScriptManager.h"
#include "kit/core/Tools.h"
#include "kit/player/HealthManager.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace Corvane {

using engine::Quaternion;
using engine::Time;
using engine::Vector3;
using Helpers::Axis;
using Helpers::InputHelper;

// Pairs each name with its member, so a renamed or added field has to be changed here as well. The
// ray result hit and the private said flags are not registered.
CORNER_REGISTER(PlayerController) {
    t.Field("controller", &PlayerController::controller);
    t.Field("scriptManager", &PlayerController::scriptManager);
    t.Field("inputManager", &PlayerController::inputManager);
    t.Field("walkSpeed", &PlayerController::walkSpeed);
    t.Field("runSpeed", &PlayerController::runSpeed);
    t.Field("crouchSpeed", &PlayerController::crouchSpeed);
    t.Field("proneSpeed", &PlayerController::proneSpeed);
    t.Field("inWaterSpeed", &PlayerController::inWaterSpeed);
    t.Field("inWaterJumpSpeed", &PlayerController::inWaterJumpSpeed);
    t.Field("jumpSpeed", &PlayerController::jumpSpeed);
    t.Field("climbSpeed", &PlayerController::climbSpeed);
    t.Field("climbRate", &PlayerController::climbRate);
    t.Field("pushSpeed", &PlayerController::pushSpeed);
    t.Field("startWalkSpeed", &PlayerController::startWalkSpeed);
    t.Field("stopWalkSpeed", &PlayerController::stopWalkSpeed);
    t.Field("stateTransitionSpeed", &PlayerController::stateTransitionSpeed);
    t.Field("baseGravity", &PlayerController::baseGravity);
    t.Field("fallDamageMultiplier", &PlayerController::fallDamageMultiplier);
    t.Field("standFallTreshold", &PlayerController::standFallTreshold);
    t.Field("crouchFallTreshold", &PlayerController::crouchFallTreshold);
    t.Field("slideLimit", &PlayerController::slideLimit);
    t.Field("groundCheckOffset", &PlayerController::groundCheckOffset);
    t.Field("airControl", &PlayerController::airControl);
    t.Field("camNormalHeight", &PlayerController::camNormalHeight);
    t.Field("camCrouchHeight", &PlayerController::camCrouchHeight);
    t.Field("camProneHeight", &PlayerController::camProneHeight);
    t.Field("rayDistance", &PlayerController::rayDistance);
    t.Field("gravity", &PlayerController::gravity);
    t.Field("fallingDamageThreshold", &PlayerController::fallingDamageThreshold);
    t.Field("fallDistance", &PlayerController::fallDistance);
    t.Field("slideSpeed", &PlayerController::slideSpeed);
    t.Field("antiBumpFactor", &PlayerController::antiBumpFactor);
    t.Field("antiBunnyHopFactor", &PlayerController::antiBunnyHopFactor);
    t.Field("spamWaitTime", &PlayerController::spamWaitTime);
    t.Field("antiSpam", &PlayerController::antiSpam);
    t.Field("sliding", &PlayerController::sliding);
    t.Field("falling", &PlayerController::falling);
    t.Field("cameraAnimations", &PlayerController::cameraAnimations);
    t.Field("runAnimation", &PlayerController::runAnimation);
    t.Field("runAnimSpeed", &PlayerController::runAnimSpeed);
    t.Field("walkAnimation", &PlayerController::walkAnimation);
    t.Field("walkAnimSpeed", &PlayerController::walkAnimSpeed);
    t.Field("idleAnimation", &PlayerController::idleAnimation);
    t.Field("armsAnimations", &PlayerController::armsAnimations);
    t.Field("armsRunAnimation", &PlayerController::armsRunAnimation);
    t.Field("armsWalkAnimation", &PlayerController::armsWalkAnimation);
    t.Field("armsIdleAnimation", &PlayerController::armsIdleAnimation);
    t.Field("adjustAnimSpeed", &PlayerController::adjustAnimSpeed);
    t.Field("waterFoam", &PlayerController::waterFoam);
    t.Field("emiter", &PlayerController::emiter);
    t.Field("checkDistanceMask", &PlayerController::checkDistanceMask);
    t.Field("playerWeapGO", &PlayerController::playerWeapGO);
    t.Field("cameraGO", &PlayerController::cameraGO);
    t.Field("fallEffect", &PlayerController::fallEffect);
    t.Field("fallEffectWeap", &PlayerController::fallEffectWeap);
    t.Field("aSource", &PlayerController::aSource);
    t.Field("state", &PlayerController::state);
    t.Field("onLadder", &PlayerController::onLadder);
    t.Field("moveDirection", &PlayerController::moveDirection);
    t.Field("run", &PlayerController::run);
    t.Field("canRun", &PlayerController::canRun);
    t.Field("grounded", &PlayerController::grounded);
    t.Field("controllable", &PlayerController::controllable);
    t.Field("speed", &PlayerController::speed);
    t.Field("velMagnitude", &PlayerController::velMagnitude);
    t.Field("useLadder", &PlayerController::useLadder);
    t.Field("playTime", &PlayerController::playTime);
    t.Field("climbDownThreshold", &PlayerController::climbDownThreshold);
    t.Field("highestPoint", &PlayerController::highestPoint);
    t.Field("jumpTimer", &PlayerController::jumpTimer);
    t.Field("climbDirection", &PlayerController::climbDirection);
    t.Field("lateralMove", &PlayerController::lateralMove);
    t.Field("ladderMovement", &PlayerController::ladderMovement);
    t.Field("currentPosition", &PlayerController::currentPosition);
    t.Field("lastPosition", &PlayerController::lastPosition);
    t.Field("ForwardKey", &PlayerController::ForwardKey);
    t.Field("BackwardKey", &PlayerController::BackwardKey);
    t.Field("LeftKey", &PlayerController::LeftKey);
    t.Field("RightKey", &PlayerController::RightKey);
    t.Field("JumpKey", &PlayerController::JumpKey);
    t.Field("RunKey", &PlayerController::RunKey);
    t.Field("CrouchKey", &PlayerController::CrouchKey);
    t.Field("ProneKey", &PlayerController::ProneKey);
    t.Field("ZoomKey", &PlayerController::ZoomKey);
    t.Field("inputY", &PlayerController::inputY);
    t.Field("inputX", &PlayerController::inputX);
}

namespace {
// A stance may rise only with more free height than this above the capsule's bottom.
constexpr float kStandRoom = 1.6f;
} // namespace

// With a scriptManager set, the lookup replaces whatever inputManager held, even when it finds
// nothing; Start then tries again.
void PlayerController::Awake() {
    if (scriptManager) inputManager = scriptManager->GetScript<Configuration::InputController>();
}

void PlayerController::Start() {
    // The registry fills itself at creation too; when its object was created after this one it
    // was still empty above.
    if (!inputManager && scriptManager)
        inputManager = scriptManager->GetScript<Configuration::InputController>();
    // Everything below reads the capsule, so Start ends here without one; Update has the same
    // guard and the component stays idle.
    if (!controller) {
        Missing("CharacterController (controller)", saidNoController_);
        return;
    }
    // The ground ray starts at the object's position, so half the height reaches the feet and 1.1
    // more reaches past them: a height of 2 gives 2.1. This is worked out once and does not follow
    // the stance heights set later.
    rayDistance = controller->height * 0.5f + 1.1f;
    // Slightly under the capsule's own limit, so ground right at that limit already slides: 45
    // becomes 44.8 degrees.
    slideLimit = controller->slopeLimit - 0.2f;
    for (engine::Animation* anim : {cameraAnimations.get(), armsAnimations.get()})
        if (anim) anim->wrapMode = engine::WrapMode::Loop;
    if (armsAnimations) armsAnimations->Stop();
    if (cameraAnimations) {
        // The camera clips get fixed speeds here, whereas the arms' walk clip is retimed from the
        // actual speed in UpdateAnimations.
        if (auto* s = cameraAnimations->GetState(runAnimation)) s->speed = runAnimSpeed;
        if (auto* s = cameraAnimations->GetState(walkAnimation)) s->speed = walkAnimSpeed;
    }
}

// The order matters: grounded and the measured velocity describe the previous Move, the ground or
// air step then sets moveDirection, and gravity comes last so that a jump speed set this frame is
// already reduced by it.
void PlayerController::Update() {
    if (!controller) return;
    const float dt = Time::deltaTime();
    ReadBindings();
    velMagnitude = controller->velocity().magnitude();

    float diagonal = 1;
    // Losing control zeroes the axes at once instead of ramping them down. The rest of the frame
    // still runs, so an uncontrolled player keeps falling and landing.
    if (!controllable) {
        inputX = inputY = 0;
    } else {
        UpdateAxes();
        // Keeps a full diagonal as fast as a straight walk: with both axes at 1 and a speed of 4,
        // each ground axis gets 0.7071 * 4 = 2.83, which together make 4.
        if (inputX != 0 && inputY != 0) diagonal = 0.7071f;
    }

    if (onLadder) {
        LadderStep();
        // A fall begun before the ladder was caught leaves falling set, so the peak is brought to
        // the present height; a later landing then counts only the drop from where the ladder was
        // left.
        highestPoint = transform().position().y;
        run = false;
        fallDistance = 0;
        // Makes the first frame off the ladder an AirStep, which refreshes currentPosition before
        // Land can measure with it.
        grounded = false;
        CrossFade(armsIdleAnimation, idleAnimation);
        return;
    }

    if (grounded)
        GroundStep(diagonal);
    else
        AirStep();
    UpdateAnimations();
    StanceKeys();
    StanceGeometry();

    // Gravity is an acceleration, hence dt here and again in the Move. With jumpSpeed 7, gravity
    // 24 and a 0.02 s frame, the speed drops by 0.48 to 6.52 and the capsule rises 0.13.
    moveDirection.y -= gravity * dt;
    const engine::CollisionFlags flags = controller->Move(moveDirection * dt);
    grounded = engine::HasFlag(flags, engine::CollisionFlags::Below);
}

// Runs after Update, so the next AirStep compares its height with the one before. Only AirStep
// writes currentPosition, so on the ground both stay at the last airborne position.
void PlayerController::LateUpdate() { lastPosition = currentPosition; }

// Read every frame, so a changed binding works at once. While no inputs are available the keys
// keep their last values, at first 0, which Held and Pressed treat as unbound.
void PlayerController::ReadBindings() {
    if (!inputManager || !inputManager->HasInputs()) return;
    ForwardKey = static_cast<int>(inputManager->GetInput("Forward"));
    BackwardKey = static_cast<int>(inputManager->GetInput("Backward"));
    LeftKey = static_cast<int>(inputManager->GetInput("Left"));
    RightKey = static_cast<int>(inputManager->GetInput("Right"));
    JumpKey = static_cast<int>(inputManager->GetInput("Jump"));
    RunKey = static_cast<int>(inputManager->GetInput("Run"));
    CrouchKey = static_cast<int>(inputManager->GetInput("Crouch"));
    ProneKey = static_cast<int>(inputManager->GetInput("Prone"));
    ZoomKey = static_cast<int>(inputManager->GetInput("Zoom"));
}

// The order of the tests settles opposite keys: Forward beats Backward and Left beats Right. An
// axis must also run back to 0 before the opposite key counts: from inputY 1, releasing Forward
// and holding Backward first takes about 1 / 2.2 = 0.45 s to reach 0.
void PlayerController::UpdateAxes() {
    if (Held(ForwardKey))
        inputY = InputHelper::GetKeyAxis(Axis::Forward, inputY, true, startWalkSpeed);
    else if (inputY > 0)
        inputY = InputHelper::GetKeyAxis(Axis::Forward, inputY, false, stopWalkSpeed);
    else if (Held(BackwardKey))
        inputY = InputHelper::GetKeyAxis(Axis::Backward, inputY, true, startWalkSpeed);
    else if (inputY < 0)
        inputY = InputHelper::GetKeyAxis(Axis::Backward, inputY, false, stopWalkSpeed);

    if (Held(LeftKey))
        inputX = InputHelper::GetKeyAxis(Axis::Left, inputX, true, startWalkSpeed);
    else if (inputX < 0)
        inputX = InputHelper::GetKeyAxis(Axis::Left, inputX, false, stopWalkSpeed);
    else if (Held(RightKey))
        inputX = InputHelper::GetKeyAxis(Axis::Right, inputX, true, startWalkSpeed);
    else if (inputX > 0)
        inputX = InputHelper::GetKeyAxis(Axis::Right, inputX, false, stopWalkSpeed);
}

// Moves the capsule directly, bypassing moveDirection, so gravity does not act on a ladder.
void PlayerController::LadderStep() {
    const float dt = Time::deltaTime();
    engine::Camera* cam = Utility::Tools::MainCamera();
    // Looking down far enough reverses the climb, so Forward then descends. With the threshold at
    // -0.4 that happens about 24 degrees below the horizon; without a main camera Forward climbs.
    const float a = !cam || cam->transform().forward().y > climbDownThreshold ? 1.0f : -1.0f;
    lateralMove = transform().TransformDirection(Vector3(inputX, 0, inputY));
    // The lateral part includes inputY too, so climbing also presses the player along its facing:
    // Forward alone at climbSpeed 1.5 gives 1.5 up and 1.5 ahead.
    ladderMovement = climbDirection.normalized() * inputY * a + lateralMove;
    controller->Move(ladderMovement * climbSpeed * dt);

    // Passes only with the axis at exactly 1, so neither during the ramp nor with Backward held;
    // playTime spaces the passes climbRate seconds apart.
    if (inputY == 1 && aSource && !aSource->isPlaying() && Time::time() >= playTime) {
        Missing("Footsteps (ladder sounds)", saidNoFootsteps_);
        playTime = Time::time() + climbRate;
    }
    if (Held(JumpKey)) { // let go
        // Still inside the trigger, OnTriggerStay would attach the player again straight away;
        // useLadder blocks that until OnTriggerExit sets it back.
        useLadder = false;
        onLadder = false;
    }
}

// Runs while the last Move touched ground and builds moveDirection afresh, which discards the
// downward speed gravity has added; otherwise it would keep growing while standing.
void PlayerController::GroundStep(float diagonal) {
    gravity = baseGravity;
    // If the ray misses, sliding keeps its value, which the slide branch below clears after each
    // use.
    if (engine::Physics::Raycast(transform().position(), Vector3::down(), hit, rayDistance,
                                 engine::Physics::AllLayers))
        sliding = Vector3::Angle(hit.normal, Vector3::up()) > slideLimit;

    // Running needs Run and Forward together, so there is no running backwards or purely sideways,
    // and holding Zoom ends it.
    if (canRun && state == 0)
        run = Held(RunKey) && Held(ForwardKey) && !Held(ZoomKey) && !InWater() && controllable;

    // AirStep sets falling and Land clears it, so each fall is settled once, on the first ground
    // frame.
    if (falling) Land();

    if (sliding) {
        // Straight down the slope: the normal mirrored in the ground plane, then made
        // perpendicular to the normal.
        Vector3 normal = hit.normal;
        // On a 60 degree slope with normal (0.87, 0.5, 0) the mirrored vector is (0.87, -0.5, 0),
        // which OrthoNormalize turns into (0.5, -0.87, 0), straight downhill. At slideSpeed 8 that
        // is 4 across and 6.9 down.
        moveDirection = Vector3(normal.x, -normal.y, normal.z);
        Vector3::OrthoNormalize(normal, moveDirection);
        moveDirection *= slideSpeed;
        // Cleared so that a ray miss next frame does not prolong the slide. Returning here also
        // means there is no steering or jumping while sliding.
        sliding = false;
        return;
    }

    // The low stances clear run themselves, because the test above updates it only while standing.
    if (state == 2) {
        speed = proneSpeed;
        run = false;
    } else if (state == 1) {
        speed = crouchSpeed;
        run = false;
    } else if (state == 0) {
        if (run)
            speed = runSpeed;
        else if (Held(ZoomKey))
            speed = crouchSpeed;
        else if (InWater())
            speed = inWaterSpeed;
        else
            speed = walkSpeed;
    }
    // The downward push that keeps the capsule on the ground is scaled by the speed too.
    moveDirection =
        transform().TransformDirection(Vector3(diagonal * inputX, -antiBumpFactor, diagonal * inputY)) *
        speed;

    if (!controllable) return;
    // jumpTimer counts ground frames with Jump released. With antiBunnyHopFactor 1 a single such
    // frame is enough, but keeping the key down through a landing leaves the timer at 0 and gives
    // no second jump.
    if (!Held(JumpKey)) {
        ++jumpTimer;
    } else if (static_cast<float>(jumpTimer) >= antiBunnyHopFactor) {
        jumpTimer = 0;
        // Replaces the downward push set above. A jumpSpeed of 7 against gravity 24 rises about 49
        // / 48, or 1 unit.
        if (state == 0) moveDirection.y = InWater() ? inWaterJumpSpeed : jumpSpeed;
        // From a low stance the key stands the player up instead of jumping, and only with enough
        // room overhead; the speed chosen above still holds for this frame.
        if (state >= 1 && CheckDistance() > kStandRoom) {
            state = 0;
            StartLockOut();
        }
    }
}

void PlayerController::AirStep() {
    currentPosition = transform().position();
    // The first airborne frame starts the peak and each rising frame lifts it, so falling is also
    // true on the way up and means airborne. A jump from 0 up to 1 and back is measured as a drop
    // from 1.
    if (currentPosition.y > lastPosition.y || !falling) {
        highestPoint = currentPosition.y;
        falling = true;
    }
    // The axes are in the body's own directions and are turned into world space here. Without
    // airControl the horizontal velocity from take-off simply carries on.
    if (airControl) {
        moveDirection.x = inputX * speed;
        moveDirection.z = inputY * speed;
        moveDirection = transform().TransformDirection(moveDirection);
    }
}

void PlayerController::Land() {
    falling = false;
    // currentPosition comes from the last AirStep, taken before the Move that touched the ground.
    fallDistance = highestPoint - currentPosition.y;
    // The threshold depends on the stance, set by StanceGeometry. Damage uses the whole drop, not
    // the excess: with the defaults a fall of 10 costs 5 * 10 = 50, and a fall of 5 costs 25
    // crouching but nothing standing.
    if (fallDistance > fallingDamageThreshold) {
        if (auto* health = GetComponent<HealthManager>())
            health->ApplyDamage(fallDamageMultiplier * fallDistance);
        else
            Missing("HealthManager (fall damage)", saidNoHealth_);
        if (state <= 1) Missing("Footsteps (landing sound)", saidNoFootsteps_);
        StartSequence(FallEffect(Vector3(12, engine::Random::Range(-2.0f, 2.0f), 0), 0.1f));
    }
    // A harmless landing gets a smaller, slower jolt; drops up to 0.1, such as small steps, get
    // none.
    if (fallDistance > 0.1f && fallDistance < fallingDamageThreshold) {
        if (state <= 1) Missing("Footsteps (landing sound)", saidNoFootsteps_);
        StartSequence(FallEffect(Vector3(7, engine::Random::Range(-1.0f, 1.0f), 0), 0.15f));
    }
}

void PlayerController::UpdateAnimations() {
    if (!grounded) {
        CrossFade(armsIdleAnimation, idleAnimation);
        // Cleared here because GroundStep, which decides running, does not run in the air.
        run = false;
        return;
    }
    if (run) {
        // Speeds from crouchSpeed to walkSpeed, 2 to 4 by default, change nothing, so the clip
        // already playing goes on and does not flicker near a limit. Running against a wall falls
        // below both and shows idle.
        if (velMagnitude > walkSpeed)
            CrossFade(armsRunAnimation, runAnimation);
        else if (velMagnitude < crouchSpeed)
            CrossFade(armsIdleAnimation, idleAnimation);
        return;
    }
    if (velMagnitude > crouchSpeed) {
        // Ties the arms' swing to the real speed: 4 / 7 plays at 0.57 of normal. adjustAnimSpeed
        // must not be 0.
        if (armsAnimations)
            if (auto* s = armsAnimations->GetState(armsWalkAnimation))
                s->speed = velMagnitude / adjustAnimSpeed;
        CrossFade(armsWalkAnimation, walkAnimation);
    } else if (velMagnitude < crouchSpeed) {
        CrossFade(armsIdleAnimation, idleAnimation);
    }
}

// Key presses during the lock-out are dropped, not queued.
void PlayerController::StanceKeys() {
    if (InWater() || !controllable || antiSpam) return;
    if (Pressed(CrouchKey)) {
        // Room is required for each change made by this key, even from standing down to crouching.
        // The lock-out starts whether or not the stance changed.
        if ((state == 0 || state == 2) && CheckDistance() > kStandRoom)
            state = 1;
        else if (state == 1 && CheckDistance() > kStandRoom)
            state = 0;
        StartLockOut();
    }
    if (Pressed(ProneKey)) {
        // Lying down needs no room check; getting up goes straight to standing and does.
        if (state <= 1)
            state = 2;
        else if (state == 2 && CheckDistance() > kStandRoom)
            state = 0;
        StartLockOut();
    }
}

// The capsule changes size at once while the camera eases over. Each centre is matched to its
// height so the bottom stays 1 below the object: 0 - 1, -0.3 - 0.7 and -0.7 - 0.3 all give -1.
// Changing one without the other would lift the player or sink it into the floor.
void PlayerController::StanceGeometry() {
    // Camera travel for this frame: at 3 units a second, rising from 0.2 to 0.9 takes about 0.23
    // s.
    const float step = Time::deltaTime() * static_cast<float>(stateTransitionSpeed);
    float camY = cameraGO ? cameraGO->localPosition().y : 0;
    switch (state) {
    case 0:
        controller->height = 2;
        controller->center = Vector3(0, 0, 0);
        fallingDamageThreshold = standFallTreshold;
        // The last step may pass the target; the next frame sets it exactly.
        if (camY > camNormalHeight)
            camY = camNormalHeight;
        else if (camY < camNormalHeight)
            camY += step;
        break;
    case 1:
        controller->height = 1.4f;
        controller->center = Vector3(0, -0.3f, 0);
        fallingDamageThreshold = crouchFallTreshold;
        // Lowers, then rises if it went past: it hunts around the height rather than settling.
        if (camY != camCrouchHeight) {
            if (camY > camCrouchHeight) camY -= step;
            if (camY < camCrouchHeight) camY += step;
        }
        break;
    case 2:
        controller->height = 0.6f;
        controller->center = Vector3(0, -0.7f, 0);
        fallingDamageThreshold = crouchFallTreshold;
        // Lowers one unit a second faster than the other stances, so 0.9 down to -0.4 takes 1.3 /
        // 4, about 0.33 s; a step too far is set right on the next frame.
        if (camY < camProneHeight)
            camY = camProneHeight;
        else if (camY > camProneHeight)
            camY -= Time::deltaTime() * static_cast<float>(stateTransitionSpeed + 1);
        break;
    default:
        // An unknown state leaves the capsule, threshold and camera as they were.
        return;
    }
    if (cameraGO) {
        Vector3 local = cameraGO->localPosition();
        local.y = camY;
        cameraGO->SetLocalPosition(local);
    }
}

// Sweeps a sphere of the capsule's radius up from its bottom. The result is how far the sphere's
// centre travels, so a ceiling 2 above the bottom reads 1.6 with a radius of 0.4. The fallback of
// 3 exceeds kStandRoom, so an open sky, or no controller, counts as room to stand.
float PlayerController::CheckDistance() const {
    if (!controller) return 3;
    const Vector3 bottom =
        transform().position() + controller->center - Vector3(0, controller->height / 2, 0);
    engine::RaycastHit up;
    if (engine::Physics::SphereCast(bottom, controller->radius, transform().up(), up, 10,
                                    checkDistanceMask))
        return up.distance;
    return 3;
}

// Can be true when the last Move reported no ground contact. Update does not use it and chooses
// its path by grounded alone.
bool PlayerController::IsGrounded() const {
    if (controller) {
        const Vector3 at = transform().position() + controller->center -
                           Vector3(0, controller->height / 2 + groundCheckOffset, 0);
        if (engine::Physics::CheckSphere(at, controller->radius, checkDistanceMask)) return true;
    }
    return grounded;
}

// Looks at the keys, not the axes, so it can be true while controllable is off and the player
// stands still.
bool PlayerController::MoveKeyPressed() const {
    return Held(ForwardKey) || Held(BackwardKey) || Held(LeftKey) || Held(RightKey);
}

void PlayerController::PlayerInWater(float top) {
    const Vector3 at(transform().position().x, top, transform().position().z);
    // The clone is made on the first call and only moved afterwards; without a template nothing
    // happens.
    if (!emiter && waterFoam)
        emiter = engine::Instantiate(*waterFoam, at, transform().rotation());
    if (emiter) emiter->transform().SetPosition(at);
}

// Only marks the ladder; the next Update takes the ladder path.
void PlayerController::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag("Ladder") || !useLadder) return;
    if (!onLadder) Missing("ItemSwitcher (free hands on ladders)", saidNoSwitcher_);
    onLadder = true;
}

// Ends the climb when the player leaves the volume, for instance at the top, and allows ladders
// again after a jump off.
void PlayerController::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Ladder")) return;
    onLadder = false;
    useLadder = true;
}

// contact.moveDirection is the direction of the hit, not this class's own moveDirection. The flag
// test is an exact match, so touching something at the side as well as below still pushes.
void PlayerController::OnControllerColliderHit(const engine::ControllerColliderHit& contact) {
    engine::Rigidbody* body = contact.rigidbody;
    if (!body || body->isKinematic) return;
    // Standing on a body is not pushing it.
    if (controller && controller->collisionFlags() == engine::CollisionFlags::Below) return;
    // The pushed body loses its vertical speed too, as the kit always did.
    body->velocity = Vector3(contact.moveDirection.x * pushSpeed, 0, contact.moveDirection.z * pushSpeed);
}

void PlayerController::StartLockOut() { StartSequence(AntiSpam()); }

// antiSpam blocks only StanceKeys; walking and jumping go on during the wait.
engine::Sequence PlayerController::AntiSpam() {
    antiSpam = true;
    co_await engine::WaitForSeconds(spamWaitTime);
    antiSpam = false;
}

// Turns both transforms to the same end pose, built from the camera's starting rotation. t grows
// by the frame's share of duration: 0.025 s frames over 0.1 s make four steps of 0.25. duration
// must not be 0.
engine::Sequence PlayerController::FallEffect(Vector3 euler, float duration) {
    if (!fallEffect || !fallEffectWeap) co_return;
    const Quaternion camStart = fallEffect->localRotation();
    const Quaternion weapStart = fallEffectWeap->localRotation();
    const Quaternion end = camStart * Quaternion::Euler(euler);
    float t = 0;
    while (true) {
        t += Time::deltaTime() / duration;
        // Both references are tested again on each pass because the sequence spans several frames.
        if (fallEffect) fallEffect->SetLocalRotation(Quaternion::Slerp(camStart, end, t));
        if (fallEffectWeap) fallEffectWeap->SetLocalRotation(Quaternion::Slerp(weapStart, end, t));
        if (t >= 1) co_return;
        co_await engine::NextFrame();
    }
}

// Arms and camera are handled separately, so a missing player or clip on one side does not stop
// the other.
void PlayerController::CrossFade(const std::string& arms, const std::string& camera) {
    if (armsAnimations && armsAnimations->GetState(arms)) armsAnimations->CrossFade(arms);
    if (cameraAnimations && cameraAnimations->GetState(camera)) cameraAnimations->CrossFade(camera);
}

bool PlayerController::Held(int key) const {
    return key != 0 && engine::Input::GetKey(static_cast<engine::KeyCode>(key));
}

bool PlayerController::Pressed(int key) const {
    return key != 0 && engine::Input::GetKeyDown(static_cast<engine::KeyCode>(key));
}

bool PlayerController::InWater() const {
    return false; // the water flag lives on Footsteps, which this level does not carry yet
}

// The caller passes the flag that remembers the message. Ladder and landing sounds share
// saidNoFootsteps_, so only whichever comes first is logged.
void PlayerController::Missing(const char* what, bool& said) const {
    if (said) return;
    said = true;
    engine::Log::Info("PlayerController: no " + std::string(what) + " on " + gameObject().name() +
                      "; skipped");
}

} // namespace Corvane
