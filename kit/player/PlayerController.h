#pragma once
// The horror layer's first-person player: named keys ramped into smooth axes drive a character
// capsule through three stances (standing, crouching, prone), running, jumping with a guard
// against bunny hopping, ladders, sliding off ground too steep to stand on, pushing loose bodies,
// and falls whose height becomes damage and a camera jolt. It also sets the camera holder's
// height per stance and cross-fades the idle/walk/run clips of the camera and the arms.
//
// It is the scene's one player (Singleton); the body animator, footsteps, water volumes and
// weapons read its public state, the kit game manager sets `controllable`.
#include <string>

#include "kit/core/Singleton.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Animation;
class AudioSource;
class CharacterController;
class ParticleSystem;
} // namespace engine

namespace Corvane {

namespace Configuration {
class InputController;
}
class ScriptManager;

class PlayerController : public engine::Behaviour, public Singleton<PlayerController> {
    CORNER_COMPONENT(PlayerController, engine::Behaviour)
public:
    engine::Ref<engine::CharacterController> controller;
    engine::Ref<ScriptManager> scriptManager;
    engine::Ref<Configuration::InputController> inputManager; // found at creation through scriptManager

    float walkSpeed = 4;
    float runSpeed = 7;
    float crouchSpeed = 2; // also the speed with the zoom key held, and the idle/walk limit
    float proneSpeed = 1;
    float inWaterSpeed = 2;
    float inWaterJumpSpeed = 5;
    float jumpSpeed = 7;
    float climbSpeed = 1.5f;
    float climbRate = 0.5f; // seconds between ladder sounds
    float pushSpeed = 0.2f;
    float startWalkSpeed = 2;  // axis units a second while a key is held
    float stopWalkSpeed = 2.2f; // axis units a second back to 0 once released
    int stateTransitionSpeed = 3;
    float baseGravity = 24;
    float fallDamageMultiplier = 5;
    float standFallTreshold = 8;
    float crouchFallTreshold = 4;
    float slideLimit = 45; // replaced at start by the capsule's slope limit less 0.2
    float groundCheckOffset = 0;
    bool airControl = false;
    float camNormalHeight = 0.9f;
    float camCrouchHeight = 0.2f;
    float camProneHeight = -0.4f;
    float rayDistance = 0;
    float gravity = 24;
    float fallingDamageThreshold = 0;
    float fallDistance = 0;
    float slideSpeed = 8;
    float antiBumpFactor = 0.75f;
    float antiBunnyHopFactor = 1;
    float spamWaitTime = 0.5f;
    bool antiSpam = false;
    bool sliding = false;
    bool falling = false;

    engine::Ref<engine::Animation> cameraAnimations;
    std::string runAnimation = "CameraRun";
    float runAnimSpeed = 1;
    std::string walkAnimation = "CameraWalk";
    float walkAnimSpeed = 1;
    std::string idleAnimation = "CameraIdle";
    engine::Ref<engine::Animation> armsAnimations;
    std::string armsRunAnimation = "ArmsRun";
    std::string armsWalkAnimation = "ArmsWalk";
    std::string armsIdleAnimation = "ArmsIdle";
    float adjustAnimSpeed = 7;

    engine::Ref<engine::GameObject> waterFoam; // template
    engine::Ref<engine::GameObject> emiter;    // its clone, made on first use
    engine::LayerMask checkDistanceMask;
    engine::Ref<engine::Transform> playerWeapGO;
    engine::Ref<engine::Transform> cameraGO;
    engine::Ref<engine::Transform> fallEffect;
    engine::Ref<engine::Transform> fallEffectWeap;
    engine::Ref<engine::AudioSource> aSource;

    int state = 0; // 0 standing, 1 crouching, 2 prone
    bool onLadder = false;
    engine::Vector3 moveDirection;
    bool run = false;
    bool canRun = true;
    bool grounded = false;
    bool controllable = true;
    float speed = 0;
    float velMagnitude = 0;
    engine::RaycastHit hit;
    bool useLadder = true;
    float playTime = 0;
    float climbDownThreshold = -0.4f;
    float highestPoint = 0;
    int jumpTimer = 0;
    engine::Vector3 climbDirection = engine::Vector3::up();
    engine::Vector3 lateralMove;
    engine::Vector3 ladderMovement;
    engine::Vector3 currentPosition;
    engine::Vector3 lastPosition;

    int ForwardKey = 0, BackwardKey = 0, LeftKey = 0, RightKey = 0, JumpKey = 0, RunKey = 0,
        CrouchKey = 0, ProneKey = 0, ZoomKey = 0;
    float inputY = 0, inputX = 0;

    // An overlap sphere at the capsule's bottom, lowered by groundCheckOffset, touches anything
    // on checkDistanceMask; otherwise the last move's ground flag.
    bool IsGrounded() const;
    bool MoveKeyPressed() const;
    // Puts the water foam under the player at the surface height `top` (water volumes call it).
    void PlayerInWater(float top);
    // Free height above the capsule's bottom on checkDistanceMask (3 when nothing is within 10).
    float CheckDistance() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    void ReadBindings();
    void UpdateAxes();
    void LadderStep();
    void GroundStep(float diagonal);
    void AirStep();
    void UpdateAnimations();
    void StanceKeys();
    void StanceGeometry();
    void Land();
    void StartLockOut();
    void CrossFade(const std::string& arms, const std::string& camera);
    bool Held(int key) const;
    bool Pressed(int key) const;
    bool InWater() const;
    // The optional partners that later work adds (item switcher, health, footsteps): each one
    // missing is said once and its part skipped.
    void Missing(const char* what, bool& said) const;
    engine::Sequence FallEffect(engine::Vector3 euler, float duration);
    engine::Sequence AntiSpam();

    bool saidNoSwitcher_ = false, saidNoHealth_ = false, saidNoFootsteps_ = false;
    bool saidNoController_ = false;
};

} // namespace Corvane
