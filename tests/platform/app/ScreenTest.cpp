/*
 * Checks that without a handler SetResolution takes effect at once, while with one it just passes
 * the request on and the state waits for SetSize and SetFullScreenState.
 */
#include "platform/app/Screen.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
protected:
    // Screen's state is static, and a handler left in place would refer to a local of a finished
    // test.
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessTakesARequestedResolutionAtOnce) {
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1280, 720, 60}));
    EXPECT_EQ(Screen::resolutions(), std::vector<Resolution>{Screen::currentResolution()});

    Screen::SetResolution(800, 600, true);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_TRUE(Screen::fullScreen());

    LogCapture log;
    // A zero side is refused as a whole, so the width stays 800.
    Screen::SetResolution(0, 600, false);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_TRUE(log.Contains(LogType::Warning, "0x600"));
}

TEST_F(ScreenTest, WithAWindowTheAdapterDecidesTheSize) {
    std::vector<Resolution> asked;
    Screen::SetResolutionHandler([&](int w, int h, bool full) {
        // The third field, otherwise the refresh rate, carries the full-screen flag here so that
        // one comparison covers the whole request.
        asked.push_back({w, h, full ? 1 : 0});
    });
    Screen::SetResolution(1920, 1080, true);
    ASSERT_EQ(asked, (std::vector<Resolution>{{1920, 1080, 1}}));
    EXPECT_EQ(Screen::width(), 1280); // until the window reports its new size
    EXPECT_FALSE(Screen::fullScreen());

    Screen::SetSize(1920, 1080);
    Screen::SetFullScreenState(true);
    EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 60}));
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetFullScreen(false);
    EXPECT_EQ(asked.back(), (Resolution{1920, 1080, 0}));
}

} // namespace
} // namespace engine
