#include "store/flow/StoreSettings.h"

#include "platform/core/Log.h"
#include "platform/io/Json.h"
#include "platform/scene/Assets.h"

namespace store {

StoreSettings StoreSettings::Load() {
    StoreSettings settings;
    nlohmann::ordered_json doc;
    std::string error;
    if (!engine::Json::ParseFile(engine::Assets::FullPath(File), doc, error)) {
        engine::Log::Warning(std::string("Store settings: ") + File + ": " + error +
                             "; the privacy address is empty");
        return settings;
    }
    auto it = doc.is_object() ? doc.find("privacyPolicyUrl") : doc.end();
    if (it == doc.end() || !it->is_string()) {
        engine::Log::Warning(std::string("Store settings: ") + File +
                             ": no text 'privacyPolicyUrl'; the privacy address is empty");
        return settings;
    }
    settings.privacyPolicyUrl = it->get<std::string>();
    return settings;
}

} // namespace store
