/*
 * Turns the player's contact, a use call or an item event into calls on the shared
 * ObjectiveManager that add objectives, complete one, or do both. Contact and use calls are
 * ignored once isTriggered is set or when the object carries an interactive item; DoEvent goes
 * straight to ObjectiveTrigger without those checks.
 */
#include "kit/ui/TriggerObjective.h"

#include "kit/ui/ObjectiveManager.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_ENUM(TriggerType, {"NewObjective", TriggerType::NewObjective},
            {"Complete", TriggerType::Complete}, {"CompleteAndNew", TriggerType::CompleteAndNew});

CORNER_REGISTER(TriggerObjective) {
    t.Field("triggerType", &TriggerObjective::triggerType);
    t.Field("objective", &TriggerObjective::objective);
    t.Field("objectivesID", &TriggerObjective::objectivesID);
    t.Field("showTime", &TriggerObjective::showTime);
    t.Field("preComplete", &TriggerObjective::preComplete);
    t.Field("newWhenContains", &TriggerObjective::newWhenContains);
    t.Field("isTriggered", &TriggerObjective::isTriggered);
    t.Method("ObjectiveTrigger", &TriggerObjective::ObjectiveTrigger);
    t.Method("UseObject", &TriggerObjective::UseObject);
    t.Method("DoEvent", &TriggerObjective::DoEvent);
}

void TriggerObjective::Awake() { objectiveManager = ObjectiveManager::Instance(); }

void TriggerObjective::Start() {
    // The interactive item (of the interaction Part) is not in the game yet: no object carries
    // one, so a trigger is always a walk-in or a "UseObject" trigger for now.
    isInteractive = gameObject().GetComponent("InteractiveItem") != nullptr;
}

void TriggerObjective::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Player") && !isTriggered && !isInteractive) ObjectiveTrigger();
}

void TriggerObjective::UseObject() {
    if (!isTriggered && !isInteractive) ObjectiveTrigger();
}

void TriggerObjective::DoEvent() { ObjectiveTrigger(); }

// isTriggered is set only when the objective was completed or pre-completed, so a trigger reached
// too early stays unspent and can act on a later visit.
bool TriggerObjective::completeStep(ObjectiveManager& m) {
    if (m.ContainsObjective(objective)) {
        m.CompleteObjective(objective, true);
    } else if (preComplete) {
        m.PreCompleteObjective(objective);
    } else {
        return false;
    }
    isTriggered = true;
    return true;
}

void TriggerObjective::ObjectiveTrigger() {
    ObjectiveManager* m = objectiveManager.get();
    // There may have been no manager yet at Awake, so the lookup is repeated here and its result
    // kept. If there is still none, the trigger stays unspent.
    if (!m) m = (objectiveManager = ObjectiveManager::Instance()).get();
    if (!m) return;
    switch (triggerType) {
    case TriggerType::NewObjective:
        if (objectivesID.size() > 1) {
            // Objectives the manager already has are left out: for 1, 2 and 3 with 2 present, 1
            // and 3 are added together.
            const std::vector<int> left = m->ReturnNonExistObjectives(objectivesID);
            if (left.size() >= 2)
                m->AddObjectives(left, showTime, true);
            else if (left.size() == 1)
                m->AddObjective(left.front(), showTime, true);
        } else if (objectivesID.size() == 1 && !m->ContainsObjective(objectivesID.front())) {
            m->AddObjective(objectivesID.front(), showTime, true);
        }
        // The trigger is spent even when no objective was missing and so none was added.
        isTriggered = true;
        break;
    case TriggerType::Complete:
        completeStep(*m);
        break;
    case TriggerType::CompleteAndNew:
        // With newWhenContains set, a completing step that did nothing ends the call here and no
        // new objectives are given; with it clear, they are given either way.
        if (!completeStep(*m) && newWhenContains) return;
        if (objectivesID.size() > 1)
            m->AddObjectives(objectivesID, showTime, false);
        else if (!objectivesID.empty())
            m->AddObjective(objectivesID.front(), showTime, false);
        break;
    }
}

} // namespace Corvane
