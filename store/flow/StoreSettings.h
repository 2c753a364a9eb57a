#pragma once
// Store settings kept as data in assets/data/store.json (for now the privacy page's address).
#include <string>

#include "platform/object/FieldTraits.h"

namespace store {

struct StoreSettings {
    static constexpr const char* File = "data/store.json";
    std::string privacyPolicyUrl;

    // A missing or broken file, or a missing key, gives the defaults (an empty address) and a
    // warning; the game goes on.
    static StoreSettings Load();
    static void Reflect(engine::RecordBuilder<StoreSettings>& b);
};

} // namespace store
