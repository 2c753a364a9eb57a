#pragma once
// TriggerObjective: placed by scene authors to give, complete or pre-complete objectives when the
// player walks into its trigger volume, uses it ("UseObject"), or uses the interactive item on
// the same object (DoEvent).
#include <vector>

#include "kit/interaction/IItemEvent.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Corvane {

class ObjectiveManager;

enum class TriggerType { NewObjective = 0, Complete = 1, CompleteAndNew = 2 };

class TriggerObjective : public engine::Behaviour, public IItemEvent {
    CORNER_COMPONENT(TriggerObjective, engine::Behaviour)
public:
    engine::Ref<ObjectiveManager> objectiveManager;
    TriggerType triggerType = TriggerType::NewObjective;
    int objective = 0;
    std::vector<int> objectivesID;
    float showTime = 3;
    bool preComplete = false;
    bool newWhenContains = false;
    bool isTriggered = false;
    bool isInteractive = false;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ObjectiveTrigger();
    void UseObject();
    void DoEvent() override;

private:
    // Completes (or pre-completes) `objective`; false when it could do neither.
    bool completeStep(ObjectiveManager& m);
};

} // namespace Corvane
