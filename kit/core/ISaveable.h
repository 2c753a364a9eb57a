#pragma once
// How saveable components hand their state to the save game: OnSave gives a JSON object of named
// values (or nothing: the component is left out of the file), OnLoad gets back the value stored for
// it. ISaveableArmsItem is the same pair for the components of held items.
#include <optional>

#include <nlohmann/json.hpp>

namespace Corvane {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual std::optional<nlohmann::ordered_json> OnSave() = 0;
    virtual void OnLoad(const nlohmann::ordered_json& token) = 0;
};

class ISaveableArmsItem {
public:
    virtual ~ISaveableArmsItem() = default;
    virtual std::optional<nlohmann::ordered_json> OnSave() = 0;
    virtual void OnLoad(const nlohmann::ordered_json& token) = 0;
};

} // namespace Corvane
