#pragma once
// Render quality as plain data: a named level and the settings the renderer reads. Changing the
// level does not rewrite the other fields; the renderer looks at both. Main thread only.
#include <string>
#include <vector>

namespace engine {

enum class AnisotropicFiltering { Disable, Enable, ForceEnable };
// Which lights throw shadows: none, or all of them (HardOnly draws them without the filtered edge).
enum class ShadowQuality { Disable, HardOnly, All };
// Shadow map size per light: 512, 1024, 2048 or 4096 pixels square.
enum class ShadowResolution { Low, Medium, High, VeryHigh };
// CloseFit hugs the view for sharper shadows; StableFit snaps the map to whole texels so the
// edges do not crawl while the camera moves.
enum class ShadowProjection { CloseFit, StableFit };

class QualitySettings {
public:
    // "Low", "Medium", "High" unless replaced.
    static const std::vector<std::string>& names();
    static void SetNames(std::vector<std::string> levelNames);

    // Starts at the highest level.
    static int GetQualityLevel();
    // Clamped to the named levels. applyExpensive is kept for the renderer to read: false asks it
    // to defer changes that would stall (such as anti-aliasing).
    static void SetQualityLevel(int level, bool applyExpensive = true);
    static bool lastApplyExpensive();

    static inline int vSyncCount = 1;   // 0: off, 1: every frame, 2: every second frame
    static inline int antiAliasing = 0; // MSAA samples: 0, 2, 4 or 8
    static inline float shadowDistance = 40;
    static inline float lodBias = 1;
    static inline int masterTextureLimit = 0; // 0: full size, 1: half, 2: quarter ...
    static inline AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
    static inline ShadowQuality shadows = ShadowQuality::All;
    static inline ShadowResolution shadowResolution = ShadowResolution::Medium;
    static inline ShadowProjection shadowProjection = ShadowProjection::StableFit;
    static inline int shadowCascades = 0; // directional light: 0 or 1 (one map), 2 or 4 splits

    // The side of one shadow map in pixels for the resolution setting.
    static int ShadowMapSize();
    // Stored for the options menu: there is no skinning that reads it yet.
    static inline int blendWeights = 4; // bones per vertex: 1, 2 or 4
};

} // namespace engine
