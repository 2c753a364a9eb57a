/*
 * Keeps the table of layer names and turns names into layer numbers and masks. SetName and
 * ResetNames change the table in place, so lookups use the names in force at that moment.
 */
#include "platform/object/LayerMask.h"

namespace engine {
namespace {

std::array<std::string, Layers::Count> defaultNames() {
    std::array<std::string, Layers::Count> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, Layers::Count>& names() {
    static std::array<std::string, Layers::Count> n = defaultNames();
    return n;
}

} // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 by default.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < Count; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= Count) return empty;
    return names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < Count) names()[layer] = std::move(name);
}

void Layers::ResetNames() { names() = defaultNames(); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t v = 0;
    for (auto n : layerNames) {
        int l = Layers::NameToLayer(n);
        // Unknown names add no bit. With the default names, "Water" and "UI" set bits 4 and 5,
        // giving 0x30.
        if (l >= 0) v |= 1u << l;
    }
    return LayerMask(v);
}

} // namespace engine
