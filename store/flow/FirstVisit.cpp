/*
 * Hides its target once a stored flag says the thing was done. Awake reads the flag and Done
 * writes it under the same prefKey, so changing the key shows the target again.
 */
#include "store/flow/FirstVisit.h"

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(FirstVisit) {
    t.Field("prefKey", &FirstVisit::prefKey);
    t.Field("target", &FirstVisit::target);
    t.Method("Done", &FirstVisit::Done);
}

// In Awake, before any Start: a guide that is put away never starts its tasks.
void FirstVisit::Awake() {
    if (prefKey.empty()) {
        engine::Log::Warning(gameObject().name() + ": FirstVisit has no prefKey; it is shown every time");
        return;
    }
    if (target && engine::PreferencesStore::Current().GetInt(prefKey, 0) == 1)
        target->SetActive(false);
}

void FirstVisit::Done() {
    // Hiding works without a key; only remembering needs one.
    if (target) target->SetActive(false);
    if (prefKey.empty()) return;
    auto& prefs = engine::PreferencesStore::Current();
    // Already stored, so no second save.
    if (prefs.GetInt(prefKey, 0) == 1) return;
    prefs.SetInt(prefKey, 1);
    prefs.Save();
}

} // namespace store
