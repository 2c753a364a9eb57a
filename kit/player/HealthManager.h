#pragma once
// HealthManager: the player's health. Takes damage (falls, attacks) and healing (medical items,
// Heal pick-ups), drives the blood overlay and the colour of the health read-out, slows the
// player in low health, optionally regenerates after a hit, and reports death to the game
// manager. On the player object beside PlayerController; the save game stores Health.
//
// A hit that leaves no health starts no regeneration, and death stops the pain fade and the
// regeneration, so a dead player's health stays at 0. Leaving low health restarts only the pain
// fade: a regeneration under way goes on past the low mark.
#include <vector>

#include "kit/core/RandomHelper.h"
#include "platform/core/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class AudioClip;
class Text;
} // namespace engine

namespace Corvane {

class CameraBloodEffect;
class Drevik_GameManager;
class PlayerController;
class ScriptManager;

class HealthManager : public engine::Behaviour {
    CORNER_COMPONENT(HealthManager, engine::Behaviour)
public:
    engine::Ref<ScriptManager> scriptManager;
    engine::Ref<Drevik_GameManager> gameManager;
    engine::Ref<CameraBloodEffect> bloodEffect;
    engine::Ref<PlayerController> player;
    Helpers::RandomHelper rand;

    float Health = 100;
    float maximumHealth = 200;
    float lowHealth = 15;
    float maxRegenerateHealth = 100;
    bool lowHealthSettings = false;
    float lowWalkSpeed = 2, lowRunSpeed = 3;
    float normalWalk = 0, normalRun = 0;
    bool regeneration = false;
    float regenerationSpeed = 1;
    float timeWaitAfterDamage = 5;
    float painStopTime = 0.2f;
    float maxPainAmount = 1;
    std::vector<engine::Ref<engine::AudioClip>> DamageSounds;
    float Volume = 1;
    engine::Color HealthColor{255, 255, 255, 1};
    engine::Color AddHealthColor{0, 0.8f, 0, 1};
    engine::Color LowHealthColor{0.9f, 0, 0, 1};
    engine::Ref<engine::Text> HealthText;
    engine::Color CurColor{0, 0, 0, 1};
    bool lowHealthMode = false;
    bool isMaximum = false;
    bool isDead = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ApplyDamage(float damage);
    void ApplyHeal(float heal);
    // cos((game time + offset) × rate) × amp
    static float Seno(float rate, float amp, float offset);
    // The read-out's number: health rounded to the nearest integer, halves to even.
    static int ReadoutValue(float health);

private:
    engine::Sequence PainFade(float wait);
    engine::Sequence Regeneration();
    void startPainFade(float wait);
    void enterLowHealth();
    void stopSequences();
    engine::SequenceHandle pain_, regen_;
};

} // namespace Corvane
