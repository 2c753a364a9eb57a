#pragma once
// Render quality as plain data: a named level and the settings the renderer reads. Changing the
// level does not rewrite the other fields; the renderer looks at both. Main thread only.
#include <string>
#include <vector>

namespace engine {

enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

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
    // Stored for the options menu; the renderer has no skinning or shadow maps that read them
    // yet (docs/rendering.md lists which settings change the picture).
    static inline int blendWeights = 4;     // bones per vertex: 1, 2 or 4
    static inline int shadowResolution = 3; // 0 low .. 3 very high
    static inline int shadowQuality = 2;    // 0 off, 1 hard only, 2 all
    static inline int shadowProjection = 1; // 0 close fit, 1 stable fit
    static inline int shadowCascades = 1;   // 1 (none), 2 or 4
};

} // namespace engine
