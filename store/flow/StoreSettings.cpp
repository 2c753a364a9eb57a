/*
 * Reads the store's settings from a data file through the field registered in Reflect, and falls
 * back to defaults with a warning.
 */
#include "store/flow/StoreSettings.h"

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataFile.h"

namespace store {

void StoreSettings::Reflect(engine::RecordBuilder<StoreSettings>& b) {
    b.Field("privacyPolicyUrl", &StoreSettings::privacyPolicyUrl);
}

StoreSettings StoreSettings::Load() {
    StoreSettings settings;
    std::string error;
    if (!engine::ReadDataFile(engine::Assets::FullPath(File), settings, error)) {
        engine::Log::Warning("Store settings: " + error + "; the privacy address is empty");
        // A new object, so nothing a failed read may already have put into settings is passed on.
        return StoreSettings{};
    }
    if (settings.privacyPolicyUrl.empty())
        engine::Log::Warning(std::string("Store settings: ") + File +
                             ": no text 'privacyPolicyUrl'; the privacy address is empty");
    return settings;
}

} // namespace store
