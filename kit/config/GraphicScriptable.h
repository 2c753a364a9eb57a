/*
 * Declares one graphics preset as a record of option values, and the asset that holds the list of
 * presets. The options menu casts these values to int and sets them on its dropdowns, so their
 * numbers must stay in step with the order of the dropdown entries.
 */
#pragma once
// The authored graphics presets of the options menu (assets/data/GraphicPresets.json). Each
// enumeration's values are also the option indices of its dropdown.
#include <string>
#include <vector>

#include "platform/scene/DataAsset.h"

namespace Corvane::Configuration {

// The numbers are indices, not sample counts: m_8x is 3, and UICustomOptions::ConvertAALevel turns
// 3 into 8.
enum class AntialiasingEnum { Disabled = 0, m_2x = 1, m_4x = 2, m_8x = 3 };
enum class AnisotropicFilteringEnum { Disable = 0, Enable = 1, ForceEnable = 2 };
// Rises with quality, while the engine's texture limit falls: FullRes is 3 here and 0 there.
enum class TextureQualityEnum { EightRes = 0, QuarterRes = 1, HalfRes = 2, FullRes = 3 };
enum class BlendWeightsEnum { OneBone = 0, TwoBones = 1, FourBones = 2 };
enum class vSyncEnum { DontSync = 0, EveryVBank = 1, EverySecondVBank = 2 };
enum class ShadowResolutionEnum { Low = 0, Medium = 1, High = 2, VeryHigh = 3 };
enum class ShadowQualityEnum { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowProjectionEnum { CloseFit = 0, StableFit = 1 };
enum class ShadowCascadesEnum { NoCascades = 0, TwoCascades = 1, FourCascades = 2 };

struct QualityLevels {
    std::string QualityName;
    AntialiasingEnum m_Antialiasing = AntialiasingEnum::m_8x;
    AnisotropicFilteringEnum m_AnisotropicFiltering = AnisotropicFilteringEnum::ForceEnable;
    TextureQualityEnum m_TextureQuality = TextureQualityEnum::FullRes;
    BlendWeightsEnum m_BlendWeights = BlendWeightsEnum::FourBones;
    vSyncEnum m_VSync = vSyncEnum::DontSync;
    ShadowResolutionEnum m_ShadowResolution = ShadowResolutionEnum::VeryHigh;
    ShadowQualityEnum m_ShadowQuality = ShadowQualityEnum::All;
    ShadowProjectionEnum m_ShadowProjection = ShadowProjectionEnum::StableFit;
    ShadowCascadesEnum m_ShadowCascades = ShadowCascadesEnum::NoCascades;
    int m_ShadowDistance = 0;

    static void Reflect(engine::RecordBuilder<QualityLevels>& b);
};

class GraphicScriptable : public engine::DataAsset {
    CORNER_DATA_ASSET(GraphicScriptable)
public:
    // The menu adds its "Custom" entry after these, at the index equal to this list's size.
    std::vector<QualityLevels> qualityLevels;
};

} // namespace Corvane::Configuration
