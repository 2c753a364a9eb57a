#pragma once
// ObjectiveManager: the scene's objectives — the catalogue built from the authored list, the
// objectives given to the player in the order given (the same records, so progress shows in
// both), the on-screen list with one row per open objective, and the pushed notices when
// objectives are given and completed. On the kit manager object; triggers and usable items drive
// it, the save game reads objectiveCache and restores through AddObjectiveModel.
//
// An objective is given once: giving an ID that is already in the list adds no second row (it
// would count every step twice). A record restored as completed stays completed, so a trigger
// after a load cannot give it again.
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Singleton.h"
#include "kit/ui/ObjectiveModel.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Corvane {

class ObjectivesScriptable;

class ObjectiveManager : public engine::Behaviour, public Singleton<ObjectiveManager> {
    CORNER_COMPONENT(ObjectiveManager, engine::Behaviour)
public:
    using Record = std::shared_ptr<ObjectiveModel>;

    engine::Ref<ObjectivesScriptable> SceneObjectives;
    std::vector<Record> objectives;
    std::vector<Record> objectiveCache;
    engine::Ref<engine::GameObject> ObjectivesUI, PushObjectivesUI;
    engine::Ref<engine::GameObject> ObjectivePrefab, PushObjectivePrefab;
    float CompleteTime = 3;
    bool isUppercased = false;
    std::string multipleObjectivesText;
    engine::Ref<engine::AudioClip> newObjective, completeObjective;
    float volume = 1;
    engine::Ref<engine::AudioSource> soundEffects;
    bool objShown = false;

    void Start() override;
    void Update() override;

    void AddObjective(int objectiveID, float time, bool sound = true);
    void AddObjectives(const std::vector<int>& objectivesID, float time, bool sound = true);
    void AddObjectiveModel(const ObjectiveModel& model);
    void CompleteObjective(int ID, bool sound = true);
    void PreCompleteObjective(int ID);
    bool ContainsObjective(int ID) const;
    bool CheckObjective(int ID) const;
    std::vector<int> ReturnNonExistObjectives(const std::vector<int>& Objectives) const;
    void ShowObjectives(bool show);
    void PushObjectiveText(const std::string& text, float time, bool upper);
    void PlaySound(engine::AudioClip* audio);

    // The text with {0} = completion and {1} = toComplete when it holds at least two "{" and two
    // "}"; the raw text otherwise.
    static std::string FormatObjective(const ObjectiveModel& model);

private:
    Record catalogue(int id);
    void buildCatalogue();
    bool catalogueBuilt_ = false;
    void addRow(const Record& record);
    void showList(bool show);
};

} // namespace Corvane
