#pragma once
// A rack that fills by contact: a delivered body with the fill tag that touches it is used up
// whole, and the next of the rack's prepared objects appears with its goods. How many are shown
// is stored, so the rack looks the same after a restart. Both racks of this kind use the same
// keys, so two of them in one scene share their stored state index by index.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"
#include "store/flow/TextRef.h"

namespace store {

class RackCollision : public engine::Behaviour {
    CORNER_COMPONENT(RackCollision, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::GameObject>> rackObjects; // in fill order; the capacity
    engine::Ref<engine::AudioClip> collisionSound;            // AppleCollision only
    TextRef messageText;
    engine::Ref<engine::AudioSource> audioSource;
    int rackCounter = 0;  // rack objects shown
    int appleCounter = 0; // goods made visible, for the log

    // The tag of the bodies that fill the rack.
    virtual const char* fillTag() const = 0;
    // AppleCollision plays its own clip, and only when it has one; AvacadoCollision plays
    // whatever its source holds.
    virtual bool usesCollisionSound() const = 0;

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void HideMessage();

    // The contact step, public so tests can drive it without physics.
    void HandleContact(engine::GameObject& body);

private:
    void ShowGoods(engine::GameObject& rackObject);
};

} // namespace store
