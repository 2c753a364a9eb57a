#pragma once
// Material: how a surface is drawn — a shader name, named float / colour / vector / texture
// properties and keywords, and the render queue. The standard properties have the mainstream
// names: "_Color" (color), "_MainTex" (mainTexture), "_EmissionColor" with the keyword
// "_EMISSION", "_Glossiness", "_Metallic", "_Cutoff".
//
// Materials are assets (assets/materials/NAME.mat.json, format in docs/rendering.md), shared by
// every renderer that names them; Renderer::material() makes a renderer its own copy.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector4.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"
#include "platform/render/Texture.h"

namespace engine {

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000;
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000;
constexpr int Overlay = 4000;
} // namespace RenderQueue

class Material final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }

    explicit Material(std::string name = "Material", std::string shader = "Standard");
    // A copy of every property of `source` (mainstream `new Material(source)`).
    explicit Material(const Material& source);
    Material& operator=(const Material&) = delete;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The shader the backend draws with: "Standard" (lit), "Unlit", "Particles" (alpha-blended
    // billboards); the backend draws names it does not know as "Standard".
    std::string shader;
    // Lower queues draw first; above 2500 the material is transparent (sorted back to front,
    // alpha blended, no depth writes).
    int renderQueue = RenderQueue::Geometry;
    bool isTransparent() const { return renderQueue > 2500; }
    void SetTransparent(bool transparent) {
        renderQueue = transparent ? RenderQueue::Transparent : RenderQueue::Geometry;
    }

    // The standard properties.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    // Tangent-space normals (RGB, as glTF's normalTexture holds them), sampled with the main
    // texture's scale; the lit shader bends the surface's normal by them.
    static constexpr std::string_view kNormalMap = "_BumpMap";
    Texture* normalMap() const { return GetTexture(kNormalMap); }
    void SetNormalMap(Texture* t) { SetTexture(kNormalMap, t); }
    Vector2 mainTextureScale() const;
    Vector2 mainTextureOffset() const;
    void SetMainTextureScale(const Vector2& s);
    void SetMainTextureOffset(const Vector2& o);
    Color emissionColor() const { return GetColor("_EmissionColor"); }
    bool emissionEnabled() const { return IsKeywordEnabled("_EMISSION"); }

    // Named properties. Getters of a property never set give the shader's default for the
    // standard names and 0 / clear / none otherwise; a name is set per kind.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* value);
    Texture* GetTexture(std::string_view name) const;
    // True for the standard properties and for every property set on this material.
    bool HasProperty(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }

    // Everything set, for the backend.
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }
    const std::map<std::string, Ref<Texture>, std::less<>>& textures() const { return textures_; }

    // Copies every property and keyword of `source` (keeps this material's name).
    void CopyPropertiesFromMaterial(const Material& source);

    // What renderers without a material draw with: white "Standard".
    static Material& Default();

    // Reads a NAME.mat.json file; texture references load through Assets.
    static std::unique_ptr<Material> LoadFile(const std::string& path, std::string& error);

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
};

} // namespace engine
