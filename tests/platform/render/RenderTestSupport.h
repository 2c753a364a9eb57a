#pragma once
// Shared by the rendering tests: a fresh engine with the default 1280x720 screen and default
// render settings, and vector comparisons with a tolerance.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/core/Vector3.h"
#include "platform/render/RenderSettings.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::RenderSettings::Reset();
    }
};

inline ::testing::AssertionResult Near(const engine::Vector3& actual,
                                       const engine::Vector3& expected, float tolerance = 1e-4f) {
    engine::Vector3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
           << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace corner::test
