#include "kit/ui/UIObjectInfo.h"

#include "kit/core/Parser.h"
#include "kit/core/Tools.h"
#include "kit/ui/Notification.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeInfo.h"
#include "platform/scene/Reflect.h"

namespace Corvane {

CORNER_REGISTER(UIObjectInfo) {
    t.Field("objectTitle", &UIObjectInfo::objectTitle);
    t.Field("Script", &UIObjectInfo::Script);
    t.Field("FieldName", &UIObjectInfo::FieldName);
    t.Field("useText", &UIObjectInfo::useText);
    t.Field("trueTitle", &UIObjectInfo::trueTitle);
    t.Field("falseTitle", &UIObjectInfo::falseTitle);
    t.Field("changeUseText", &UIObjectInfo::changeUseText);
    t.Field("isUppercased", &UIObjectInfo::isUppercased);
}

void UIObjectInfo::Start() {
    if (!objectTitle.empty() || changeUseText) return;
    if (!Script) {
        engine::Log::Error("Please assign which script you want to use!");
        return;
    }
    if (FieldName.empty()) engine::Log::Error("Please assign TitleParameter!");
    field = Script->GetType().FindField(FieldName);
    if (!field)
        engine::Log::Error("[" + Utility::Tools::GameObjectPath(gameObject()) +
                           "] Unable to find Title Parameter or Title Parameter field is private!");
}

std::string UIObjectInfo::fieldText() const {
    struct Names : engine::FieldWriteContext {
        std::string Describe(engine::Object* target) override {
            return target ? target->name() : std::string();
        }
    } names;
    engine::JsonValue value;
    field->write(Script.get(), value, names);
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_string()) return value.get<std::string>();
    return value.dump();
}

void UIObjectInfo::Update() {
    if (field && Script) {
        try {
            objectTitle = Helpers::Parser::Convert<bool>(fieldText()) ? trueTitle : falseTitle;
        } catch (const Helpers::ConversionError& e) {
            engine::Log::Info(e.what());
        }
    }
    if (isUppercased && !objectTitle.empty()) objectTitle = ToUpperText(std::move(objectTitle));
}

} // namespace Corvane
