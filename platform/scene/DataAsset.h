#pragma once
// Authored records kept as data files under assets/data/: the kit's save settings, input map and
// graphics presets, later the item database and objective lists. A file names its class and sets
// the class's reflected fields, with the same field rules and messages as scene files:
//   { "asset": "InputScriptable", "RewriteConfig": false, "inputMap": [ ... ] }
// References name templates ("template:Player") and assets ("asset:audio/till.wav") by name;
// scene objects cannot be named. Components refer to a data asset like any asset:
// "inputMapper": "asset:data/InputMap.json". `--validate` loads every data asset file.
//
// A data asset class derives from DataAsset, declares CORNER_DATA_ASSET(Class) and defines, in its
// source file, CORNER_REGISTER_DATA_ASSET(Class) { b.Field("name", &Class::name); ... }
#include <memory>
#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/FieldTraits.h"

namespace engine {

class DataAsset : public Object {
public:
    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

class DataAssets {
public:
    // Makes an empty asset of the class and gives the address its record fields are read at.
    using Maker = std::unique_ptr<DataAsset> (*)(void*& record);

    // Parses and checks one data file (the "asset" member picks the class). `label` names the
    // file in messages. Null with an error for bad JSON, an unknown class, or a bad field.
    static std::unique_ptr<DataAsset> Read(std::string_view text, const std::string& label,
                                           std::string& error);
    static std::unique_ptr<DataAsset> ReadFile(const std::string& path, std::string& error);

    // Loads every data file under the assets' data folder that names a class; one error per bad
    // file. Files without an "asset" member (layers, navigation, store settings) are left alone.
    static bool ValidateAll(std::vector<std::string>& errors);

    // Registration (CORNER_REGISTER_DATA_ASSET).
    static bool Register(const char* typeName, const std::type_info& type, Maker make,
                         const FieldShape& shape);
    static const TypeInfo& TypeFor(const char* typeName, const std::type_info& type);
};

namespace detail {
template <class T> std::unique_ptr<DataAsset> MakeDataAsset(void*& record) {
    auto asset = std::make_unique<T>();
    record = asset.get();
    return asset;
}
} // namespace detail

} // namespace engine

#define CORNER_DATA_ASSET(Class)                                                                   \
public:                                                                                            \
    static const ::engine::TypeInfo& StaticType();                                                 \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }                    \
    static void Reflect(::engine::RecordBuilder<Class>& b);                                        \
                                                                                                   \
private:

#define CORNER_REGISTER_DATA_ASSET(Class)                                                          \
    const ::engine::TypeInfo& Class::StaticType() {                                                \
        return ::engine::DataAssets::TypeFor(#Class, typeid(Class));                               \
    }                                                                                              \
    [[maybe_unused]] static const bool cornerDataAsset_##Class = ::engine::DataAssets::Register(  \
        #Class, typeid(Class), &::engine::detail::MakeDataAsset<Class>,                            \
        ::engine::fields::ShapeOf<Class>());                           \
    void Class::Reflect([[maybe_unused]] ::engine::RecordBuilder<Class>& b)
