/*
 * Sets the playback speed of a heart animation from the number shown in a text element. Update
 * parses the text, SpeedFor picks the speed from the table, and the result is written to the
 * clip's state each frame. The clip is started on enabling and again in Start.
 */
#include "kit/player/HeartBeat.h"

#include "kit/core/Parser.h"
#include "platform/animation/Animation.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Text.h"

namespace Corvane {

void HeartBeatSpeed::Reflect(engine::RecordBuilder<HeartBeatSpeed>& b) {
    b.Field("health", &HeartBeatSpeed::health);
    b.Field("speed", &HeartBeatSpeed::speed);
}

CORNER_REGISTER(HeartBeat) {
    t.Field("m_animation", &HeartBeat::m_animation);
    t.Field("healthText", &HeartBeat::healthText);
    t.Field("heartAnimation", &HeartBeat::heartAnimation);
    t.Field("beatSpeed", &HeartBeat::beatSpeed);
    t.Field("heartBeatSpeeds", &HeartBeat::heartBeatSpeeds);
    t.Field("playingSpeed", &HeartBeat::playingSpeed);
}

void HeartBeat::play() {
    if (!m_animation) return;
    if (auto* anim = m_animation->GetComponent<engine::Animation>()) anim->Play(heartAnimation);
}

void HeartBeat::OnEnable() { play(); }
void HeartBeat::Start() { play(); }

float HeartBeat::SpeedFor(int h) const {
    float speed = beatSpeed;
    // The last matching entry wins, which is why the table must fall in health. With 50, 25 and
    // 10, a read-out of 20 matches 50 and 25 and takes the speed of 25.
    for (const HeartBeatSpeed& e : heartBeatSpeeds)
        if (e.health >= h) speed = e.speed;
    // At or above the first entry the base speed applies: a read-out of exactly 50 matches in the
    // loop but is reset here.
    if (heartBeatSpeeds.empty() || h >= heartBeatSpeeds.front().health) speed = beatSpeed;
    return speed;
}

float HeartBeat::currentSpeed() const {
    if (!m_animation) return beatSpeed;
    auto* anim = m_animation->GetComponent<engine::Animation>();
    engine::AnimationState* state = anim ? anim->GetState(heartAnimation) : nullptr;
    // Read from the clip itself, so it can differ from playingSpeed if something else changed the
    // state.
    return state ? state->speed : beatSpeed;
}

void HeartBeat::Update() {
    if (!healthText || !m_animation) return;
    int h = 0;
    if (!Helpers::Parser::TryConvert<int>(healthText->text, h)) return; // keep the last speed
    auto* anim = m_animation->GetComponent<engine::Animation>();
    playingSpeed = SpeedFor(h);
    if (engine::AnimationState* state = anim ? anim->GetState(heartAnimation) : nullptr)
        state->speed = playingSpeed;
}

} // namespace Corvane
