#pragma once
// UIObjectInfo: the title and use text the interaction prompt shows for an object. The title can
// follow a boolean field of another component on the object ("Open" while a door's field reads
// false, "Close" while it reads true); the field is found by name among the component's
// reflected fields, which are its public ones.
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
struct FieldInfo;
}

namespace Corvane {

class UIObjectInfo : public engine::Behaviour {
    CORNER_COMPONENT(UIObjectInfo, engine::Behaviour)
public:
    std::string objectTitle;
    engine::Ref<engine::Component> Script;
    std::string FieldName;
    std::string useText = "Use";
    std::string trueTitle = "Close";
    std::string falseTitle = "Open";
    bool changeUseText = false;
    bool isUppercased = false;
    const engine::FieldInfo* field = nullptr; // found by name at the scene's start

    void Start() override;
    void Update() override;

private:
    // The field's value as text, as the kit's parser reads it ("True"/"False" for a boolean).
    std::string fieldText() const;
};

} // namespace Corvane
