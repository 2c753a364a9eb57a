/*
 * Describes the graphics presets to the reflection system: the text for each enumeration value,
 * the fields of one preset, and the preset list of the asset. The tables and field names have to
 * follow the header, because a value or member added there does not appear here by itself.
 */
#include "kit/config/GraphicScriptable.h"

#include "platform/object/Reflect.h"

namespace Corvane::Configuration {

// Each row pairs a text with the value of the same spelling. The text is independent of the
// number, so renumbering a value in the header leaves the text as it is but moves the option to
// another dropdown index.
CORNER_ENUM(AntialiasingEnum, {"Disabled", AntialiasingEnum::Disabled}, {"m_2x", AntialiasingEnum::m_2x},
            {"m_4x", AntialiasingEnum::m_4x}, {"m_8x", AntialiasingEnum::m_8x});
CORNER_ENUM(AnisotropicFilteringEnum, {"Disable", AnisotropicFilteringEnum::Disable},
            {"Enable", AnisotropicFilteringEnum::Enable}, {"ForceEnable", AnisotropicFilteringEnum::ForceEnable});
CORNER_ENUM(TextureQualityEnum, {"EightRes", TextureQualityEnum::EightRes},
            {"QuarterRes", TextureQualityEnum::QuarterRes}, {"HalfRes", TextureQualityEnum::HalfRes},
            {"FullRes", TextureQualityEnum::FullRes});
CORNER_ENUM(BlendWeightsEnum, {"OneBone", BlendWeightsEnum::OneBone}, {"TwoBones", BlendWeightsEnum::TwoBones},
            {"FourBones", BlendWeightsEnum::FourBones});
CORNER_ENUM(vSyncEnum, {"DontSync", vSyncEnum::DontSync}, {"EveryVBank", vSyncEnum::EveryVBank},
            {"EverySecondVBank", vSyncEnum::EverySecondVBank});
CORNER_ENUM(ShadowResolutionEnum, {"Low", ShadowResolutionEnum::Low}, {"Medium", ShadowResolutionEnum::Medium},
            {"High", ShadowResolutionEnum::High}, {"VeryHigh", ShadowResolutionEnum::VeryHigh});
CORNER_ENUM(ShadowQualityEnum, {"Disable", ShadowQualityEnum::Disable}, {"HardOnly", ShadowQualityEnum::HardOnly},
            {"All", ShadowQualityEnum::All});
CORNER_ENUM(ShadowProjectionEnum, {"CloseFit", ShadowProjectionEnum::CloseFit},
            {"StableFit", ShadowProjectionEnum::StableFit});
CORNER_ENUM(ShadowCascadesEnum, {"NoCascades", ShadowCascadesEnum::NoCascades},
            {"TwoCascades", ShadowCascadesEnum::TwoCascades}, {"FourCascades", ShadowCascadesEnum::FourCascades});

// Names the fields of one preset. The text is what the field is known by outside the code, so
// renaming a member needs no change to the text, while changing the text breaks the match with
// data that uses the old one.
void QualityLevels::Reflect(engine::RecordBuilder<QualityLevels>& b) {
    b.Field("QualityName", &QualityLevels::QualityName);
    b.Field("m_Antialiasing", &QualityLevels::m_Antialiasing);
    b.Field("m_AnisotropicFiltering", &QualityLevels::m_AnisotropicFiltering);
    b.Field("m_TextureQuality", &QualityLevels::m_TextureQuality);
    b.Field("m_BlendWeights", &QualityLevels::m_BlendWeights);
    b.Field("m_VSync", &QualityLevels::m_VSync);
    b.Field("m_ShadowResolution", &QualityLevels::m_ShadowResolution);
    b.Field("m_ShadowQuality", &QualityLevels::m_ShadowQuality);
    b.Field("m_ShadowProjection", &QualityLevels::m_ShadowProjection);
    b.Field("m_ShadowCascades", &QualityLevels::m_ShadowCascades);
    b.Field("m_ShadowDistance", &QualityLevels::m_ShadowDistance);
}

// The asset has this one field; the order of its elements becomes the order of the quality
// dropdown.
CORNER_REGISTER_DATA_ASSET(GraphicScriptable) { b.Field("qualityLevels", &GraphicScriptable::qualityLevels); }

} // namespace Corvane::Configuration
