/*
 * Answers lookups over the reflection tables. Field and method searches walk from a type up
 * through its bases, so a name in a derived class hides the same name in a base. Types are stored
 * as raw pointers that must outlive their registry entry, and both registries live in
 * function-local statics, so static initialisers elsewhere can add to them in any order.
 */
#include "platform/object/TypeInfo.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

FieldValue FieldInfo::Get(const void* owner) const {
    return shape->get ? shape->get(At(owner)) : FieldValue();
}

bool FieldInfo::Set(void* owner, const FieldValue& value, std::string& error) const {
    if (!shape->set) return error = "a " + kind + " field has no single value", false;
    return shape->set(At(owner), value, error);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The chain runs from derived to base and is then read backwards: for C over B over A the fields
// come out as A's, B's, C's. The pointers lead into each type's own fields vector, so they die if
// that vector grows.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

// A second type with the same name replaces the first.
void TypeRegistry::Add(TypeInfo* type) { types_[type->name] = type; }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t);
    return out;
}

namespace {
std::unordered_map<std::type_index, EnumRegistry::Table>& enumTables() {
    static std::unordered_map<std::type_index, EnumRegistry::Table> tables;
    return tables;
}
} // namespace

void EnumRegistry::Add(const std::type_info& type, Table table) {
    enumTables()[std::type_index(type)] = std::move(table);
}

const EnumRegistry::Table* EnumRegistry::Find(const std::type_info& type) {
    auto& t = enumTables();
    auto it = t.find(std::type_index(type));
    return it == t.end() ? nullptr : &it->second;
}

} // namespace engine
