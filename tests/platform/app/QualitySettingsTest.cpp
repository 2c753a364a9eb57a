/*
 * Checks that quality levels and shadow settings outside their range are clamped to the nearest
 * valid one; both settings are static, so each test puts them back.
 */
#include "platform/app/QualitySettings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(QualitySettingsTest, LevelIsClampedToTheNamedLevels) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 2}, {99, 2}};
    for (auto [asked, got] : cases) {
        QualitySettings::SetQualityLevel(asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), got) << asked;
    }
    // Level 2 is still set from the last case, so with two names left it must drop to 1.
    QualitySettings::SetNames({"Low", "High"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetNames({"Low", "Medium", "High"});
    QualitySettings::SetQualityLevel(2);
}

TEST(QualitySettingsTest, ShadowMapSizeFollowsTheResolutionAndClampsStrayValues) {
    const std::pair<int, int> cases[] = {{0, 512}, {1, 1024}, {2, 2048}, {3, 4096},
                                         {-1, 512}, {7, 4096}};
    const auto kept = QualitySettings::shadowResolution;
    for (auto [setting, size] : cases) {
        // The cast lets -1 and 7 in, which name no resolution; they must give the smallest and the
        // largest size.
        QualitySettings::shadowResolution = static_cast<ShadowResolution>(setting);
        EXPECT_EQ(QualitySettings::ShadowMapSize(), size) << setting;
    }
    QualitySettings::shadowResolution = kept;
}

} // namespace
} // namespace engine
