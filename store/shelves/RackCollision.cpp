/*
 * Fills a rack one object at a time as bodies with the rack's fill tag touch it, and keeps the
 * result in the preferences. Start rebuilds the shown state and both counters from the stored
 * flags, so it has to run before contacts are handled. After that rackCounter is both the number
 * of filled places and the index of the next one, while appleCounter counts the goods shown on
 * them. Other contacts just play a sound.
 */
#include "store/shelves/RackCollision.h"

#include <string>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::GameObject;
using engine::Log;
using engine::PreferencesStore;

// The fields are registered by the two racks, each with its own list.
CORNER_REGISTER(RackCollision) {}

void RackCollision::Start() {
    PreferencesStore& prefs = PreferencesStore::Current();
    for (int i = 0; i < static_cast<int>(rackObjects.size()); ++i) {
        GameObject* rackObject = rackObjects[static_cast<size_t>(i)].get();
        if (!rackObject) continue;
        // A missing flag reads as 0, so a rack object without a stored entry starts hidden.
        bool shown = prefs.GetInt("RackObjectActive_" + std::to_string(i), 0) == 1;
        rackObject->SetActive(shown);
        if (!shown) continue;
        // The count comes from the flags, not from the stored "RackCounter". With three objects,
        // flags 1, 1, 0 and a counter starting at 0, it ends at 2 and the next body fills index 2.
        ++rackCounter;
        ShowGoods(*rackObject);
    }
    Log::Info("Number of active apple objects: " + std::to_string(appleCounter));
    // Falls back to a source on this object, then to a new one, so that the clip below has
    // somewhere to go.
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) audioSource = gameObject().AddComponent<engine::AudioSource>();
    if (usesCollisionSound()) audioSource->clip = collisionSound;
    SetTextActive(messageText, false);
}

void RackCollision::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) HandleContact(*collision.gameObject);
}

void RackCollision::HandleContact(GameObject& body) {
    const int capacity = static_cast<int>(rackObjects.size());
    if (body.CompareTag(fillTag())) {
        // Checked before the body is touched: on a full rack the body stays active and nothing is
        // stored. It also keeps the index used below within rackObjects.
        if (rackCounter >= capacity) {
            SetText(messageText, "Rack is full! Cannot add more apples.", *this);
            SetTextActive(messageText, true);
            // Invoke takes the method by name, which is why each rack registers "HideMessage".
            Invoke("HideMessage", 2.0f);
            return;
        }
        PreferencesStore& prefs = PreferencesStore::Current();
        const std::string bodyKey = "AppleActive_" + std::to_string(body.GetInstanceID());
        prefs.DeleteKey(bodyKey);
        body.SetActive(false);
        // Leaves the key present with the value 0, keyed by the body's instance ID.
        prefs.SetInt(bodyKey, 0);
        prefs.Save();
        Log::Info(bodyKey + " set to 0 and saved.");
        GameObject* rackObject = rackObjects[static_cast<size_t>(rackCounter)].get();
        if (rackObject) rackObject->SetActive(true);
        // Uses the index before it is incremented: filling place 2 stores "RackObjectActive_2" = 1
        // and then "RackCounter" = 3.
        prefs.SetInt("RackObjectActive_" + std::to_string(rackCounter), 1);
        ++rackCounter;
        prefs.SetInt("RackCounter", rackCounter);
        prefs.Save();
        Log::Info("RackCounter incremented to " + std::to_string(rackCounter) + " and saved.");
        if (rackObject) ShowGoods(*rackObject);
        Log::Info("Number of active apple objects: " + std::to_string(appleCounter));
        return;
    }
    if (!audioSource) return;
    // A rack with its own clip stays silent when none is set; a rack without one plays what the
    // source holds.
    if (usesCollisionSound() && !collisionSound) return;
    audioSource->Play();
}

// Activates the direct children tagged "Apple" and adds each to appleCounter, even one that was
// already active, so it should run once per rack object shown. Three tagged children raise the
// counter by 3.
void RackCollision::ShowGoods(GameObject& rackObject) {
    for (engine::Transform* child : rackObject.transform().children()) {
        if (!child->gameObject().CompareTag("Apple")) continue;
        child->gameObject().SetActive(true);
        ++appleCounter;
    }
}

void RackCollision::HideMessage() { SetTextActive(messageText, false); }

} // namespace store
