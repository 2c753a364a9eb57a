/*
 * Keeps the player's health and everything that follows from it. ApplyDamage and ApplyHeal change
 * Health at once, while Update settles the consequences each frame: the read-out, low-health mode,
 * death and the upper cap. Two sequences run beside it, one fading the blood overlay and one
 * regenerating health. They share bloodAmount and Health with the other methods, so they are
 * stopped before a new state takes over. Start must have saved the normal speeds before low health
 * can be left.
 */
#include "kit/player/HealthManager.h"

#include <cmath>

#include "kit/core/ScriptManager.h"
#include "kit/core/Tools.h"
#include "kit/player/CameraBloodEffect.h"
#include "kit/player/PlayerController.h"
#include "kit/ui/Drevik_GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(HealthManager) {
    t.Field("scriptManager", &HealthManager::scriptManager);
    t.Field("Health", &HealthManager::Health);
    t.Field("maximumHealth", &HealthManager::maximumHealth);
    t.Field("lowHealth", &HealthManager::lowHealth);
    t.Field("maxRegenerateHealth", &HealthManager::maxRegenerateHealth);
    t.Field("lowHealthSettings", &HealthManager::lowHealthSettings);
    t.Field("lowWalkSpeed", &HealthManager::lowWalkSpeed);
    t.Field("lowRunSpeed", &HealthManager::lowRunSpeed);
    t.Field("regeneration", &HealthManager::regeneration);
    t.Field("regenerationSpeed", &HealthManager::regenerationSpeed);
    t.Field("timeWaitAfterDamage", &HealthManager::timeWaitAfterDamage);
    t.Field("painStopTime", &HealthManager::painStopTime);
    t.Field("maxPainAmount", &HealthManager::maxPainAmount);
    t.Field("DamageSounds", &HealthManager::DamageSounds);
    t.Field("Volume", &HealthManager::Volume);
    t.Field("HealthColor", &HealthManager::HealthColor);
    t.Field("AddHealthColor", &HealthManager::AddHealthColor);
    t.Field("LowHealthColor", &HealthManager::LowHealthColor);
    t.Field("lowHealthMode", &HealthManager::lowHealthMode);
    t.Field("isMaximum", &HealthManager::isMaximum);
    t.Field("isDead", &HealthManager::isDead);
    t.Method("ApplyDamage", &HealthManager::ApplyDamage);
    t.Method("ApplyHeal", &HealthManager::ApplyHeal);
}

float HealthManager::Seno(float rate, float amp, float offset) {
    return std::cos((engine::Time::time() + offset) * rate) * amp;
}

int HealthManager::ReadoutValue(float health) { return engine::Mathf::RoundToInt(health); }

void HealthManager::Awake() {
    if (engine::Camera* cam = Utility::Tools::MainCamera())
        bloodEffect = cam->GetComponent<CameraBloodEffect>();
    player = GetComponent<PlayerController>();
}

void HealthManager::Start() {
    // Cameras join the main-camera lookup as they are enabled, which may come after this Awake
    // (the camera is a child of the player): look again.
    if (!bloodEffect)
        if (engine::Camera* cam = Utility::Tools::MainCamera())
            bloodEffect = cam->GetComponent<CameraBloodEffect>();
    if (scriptManager)
        gameManager = dynamic_cast<Drevik_GameManager*>(scriptManager->m_GameManager.get());
    // The manager set in the script registry wins; the singleton search is only the fallback.
    if (!gameManager) gameManager = Drevik_GameManager::Instance();
    if (gameManager) HealthText = gameManager->HealthText;
    CurColor = HealthColor;
    if (bloodEffect) bloodEffect->bloodAmount = 0;
    if (player) {
        // Low health overwrites the controller's speeds, so the originals are saved here to be
        // restored on recovery.
        normalWalk = player->walkSpeed;
        normalRun = player->runSpeed;
    }
}

void HealthManager::stopSequences() {
    StopSequence(pain_);
    StopSequence(regen_);
    pain_ = regen_ = {};
}

// Stopping the old fade first leaves a single sequence lowering bloodAmount, and the wait starts
// over.
void HealthManager::startPainFade(float wait) {
    StopSequence(pain_);
    pain_ = StartSequence(PainFade(wait));
}

// Callers stop the sequences first; a fade still running would pull the overlay back down from its
// full strength.
void HealthManager::enterLowHealth() {
    if (bloodEffect) bloodEffect->bloodAmount = maxPainAmount;
    if (lowHealthSettings && player) {
        player->walkSpeed = lowWalkSpeed;
        player->runSpeed = lowRunSpeed;
    }
    lowHealthMode = true;
}

void HealthManager::ApplyDamage(float damage) {
    if (Health <= 0) return;
    Health -= damage;
    if (!DamageSounds.empty())
        if (auto index = rand.Range(0, static_cast<int>(DamageSounds.size())))
            if (auto* source = GetComponent<engine::AudioSource>())
                source->PlayOneShot(DamageSounds[static_cast<size_t>(*index)], Volume);
    // With lowHealth at 15, a hit of 30 from 100 leaves 70: the overlay gains 0.1 and starts
    // fading after 2 seconds. A hit of 90 leaves 10: the overlay goes to maxPainAmount and stays
    // there.
    if (Health > lowHealth) {
        if (bloodEffect)
            bloodEffect->bloodAmount = std::min(bloodEffect->bloodAmount + 0.1f, maxPainAmount);
        stopSequences();
        startPainFade(2);
    } else {
        stopSequences();
        enterLowHealth();
    }
    // Each hit restarts the wait; a lethal one starts nothing.
    if (regeneration && Health > 0) regen_ = StartSequence(Regeneration());
}

// The sum is not capped here. From 190, a heal of 25 gives 215, and the next Update brings it to
// 200 and sets isMaximum. A player at 0 health is not revived.
void HealthManager::ApplyHeal(float heal) {
    if (Health > 0 && !isMaximum) {
        Health += heal;
        CurColor = AddHealthColor;
    } else if (isMaximum) {
        if (gameManager) gameManager->WarningMessage("You have maximum health");
    }
}

engine::Sequence HealthManager::PainFade(float wait) {
    co_await engine::WaitForSeconds(wait);
    // The strength is read after the wait, so the fade starts from what is on screen at that
    // moment.
    const float start = bloodEffect ? bloodEffect->bloodAmount : 0.0f;
    float t = 0;
    while (true) {
        // The fade lasts ten times painStopTime, so 0.2 means 2 seconds. A span of 0 or less
        // finishes at the first step and avoids the division.
        const float span = painStopTime * 10;
        t = span > 0 ? t + engine::Time::deltaTime() / span : 1.0f;
        const float k = engine::Mathf::Clamp01(t);
        if (bloodEffect) bloodEffect->bloodAmount = start * (1 - k);
        if (t >= 1) break;
        co_await engine::NextFrame();
    }
}

engine::Sequence HealthManager::Regeneration() {
    co_await engine::WaitForSeconds(timeWaitAfterDamage);
    // The test comes before each step, so the last step may end slightly above the limit. Health
    // that is already above it gains nothing.
    while (Health <= maxRegenerateHealth) {
        Health += engine::Time::deltaTime() * regenerationSpeed;
        co_await engine::NextFrame();
    }
}

void HealthManager::Update() {
    if (isDead) return;
    if (HealthText) {
        HealthText->text = std::to_string(ReadoutValue(Health));
        // The colours may be oversized (the normal one is 255 white); only the drawn one is
        // clamped, so the easing below works on the values as authored.
        HealthText->color = engine::Color(engine::Mathf::Clamp01(CurColor.r),
                                          engine::Mathf::Clamp01(CurColor.g),
                                          engine::Mathf::Clamp01(CurColor.b),
                                          engine::Mathf::Clamp01(CurColor.a));
    }
    // The cosine swings by 0.1, times 5 is 0.5, plus 0.5 gives a value from 0 to 1 that repeats
    // about once a second. It is the share of the colour gap closed in this frame, which makes the
    // change come in pulses.
    const float p = engine::Mathf::Clamp01(Seno(6, 0.1f, 0) * 5 + 0.5f);
    if (Health <= lowHealth) {
        CurColor = CurColor + (LowHealthColor - CurColor) * p;
        // ApplyDamage enters low health by itself; this catches Health that became low another
        // way, such as by a direct write to the public field.
        if (!lowHealthMode && (!bloodEffect || bloodEffect->bloodAmount != maxPainAmount)) {
            stopSequences();
            enterLowHealth();
        }
    } else if (lowHealthMode) {
        startPainFade(2);
        CurColor = CurColor + (HealthColor - CurColor) * p;
        if (lowHealthSettings && player) {
            player->walkSpeed = normalWalk;
            player->runSpeed = normalRun;
        }
        lowHealthMode = false;
    } else {
        // The share is tiny, but the target is 255: red starting at 0 gains about 1.9 per second,
        // so it is drawn at full strength after roughly half a second.
        CurColor = CurColor + (HealthColor - CurColor) *
                                  engine::Mathf::Clamp01(engine::Time::deltaTime() * 0.0075f);
    }
    // A remainder of 0.9 or less counts as death. Setting exactly 0 also shuts out ApplyDamage and
    // ApplyHeal, and isDead ends later Updates at the top, so the panel is requested once.
    if (Health <= 0.9f) {
        Health = 0;
        // The read-out would otherwise keep the last frame's (negative) number for good.
        if (HealthText) HealthText->text = "0";
        stopSequences();
        if (gameManager) gameManager->ShowDeadPanel();
        isDead = true;
    }
    // The cap is applied here for every source of health, and isMaximum is refreshed in the same
    // place, so it drops again as soon as health is below the cap.
    if (Health >= maximumHealth) {
        Health = maximumHealth;
        isMaximum = true;
    } else {
        isMaximum = false;
    }
}

} // namespace Corvane
