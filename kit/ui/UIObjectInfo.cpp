/*
 * Chooses an object's title from a true and a false text according to a field of another
 * component, found by name through reflection. Start looks the field up once; Update reads it each
 * frame, converts it to a bool and stores the matching title. When a title is already authored or
 * changeUseText is set, Start skips the lookup.
 */
#include "kit/ui/UIObjectInfo.h"

#include "kit/core/Parser.h"
#include "kit/core/Tools.h"
#include "kit/ui/Notification.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/FieldValue.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/Reflect.h"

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

// Needs both the field and Script, which Update checks before it calls this.
std::string UIObjectInfo::fieldText() const {
    const engine::FieldValue value = field->Get(Script.get());
    if (const bool* b = value.Get<bool>()) return *b ? "True" : "False";
    if (const std::string* text = value.Get<std::string>()) return *text;
    return value.ToText();
}

void UIObjectInfo::Update() {
    if (field && Script) {
        // A value that cannot be converted to a bool leaves the previous title in place and logs
        // the reason.
        try {
            objectTitle = Helpers::Parser::Convert<bool>(fieldText()) ? trueTitle : falseTitle;
        } catch (const Helpers::ConversionError& e) {
            engine::Log::Info(e.what());
        }
    }
    // Repeated each frame because the title may just have been rewritten above in its authored
    // case.
    if (isUppercased && !objectTitle.empty()) objectTitle = ToUpperText(std::move(objectTitle));
}

} // namespace Corvane
