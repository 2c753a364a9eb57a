#pragma once
// HeartBeat: a heart animation beating faster as the health read-out falls. With entries in
// falling order of health (50, 25, 10), the first is the point below which the heart speeds up.
// A read-out that is not a number keeps the last speed.
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/FieldTraits.h"

namespace engine {
class Text;
}

namespace Corvane {

struct HeartBeatSpeed {
    int health = 0;
    float speed = 1;
    static void Reflect(engine::RecordBuilder<HeartBeatSpeed>& b);
};

class HeartBeat : public engine::Behaviour {
    CORNER_COMPONENT(HeartBeat, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> m_animation;
    engine::Ref<engine::Text> healthText;
    std::string heartAnimation;
    float beatSpeed = 1;
    std::vector<HeartBeatSpeed> heartBeatSpeeds;
    float playingSpeed = 1; // the speed set last, for tests and QA scripts to read

    void OnEnable() override;
    void Start() override;
    void Update() override;
    // The playback speed for a read-out of `health`.
    float SpeedFor(int health) const;
    // The clip's current playback speed (beatSpeed when there is no clip).
    float currentSpeed() const;

private:
    void play();
};

} // namespace Corvane
