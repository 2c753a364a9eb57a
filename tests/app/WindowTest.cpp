// The game in a real window on an X server of the test's own (Xvfb, Mesa's software GL): the
// test scene's screenshot shows the lit cube, the spot light's cone, the UI text, the filled bar
// and the button where they belong; scripted runs take screenshots offscreen, headless runs say
// they cannot; the window's close button ends a run through Application::Quit, Escape does not.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/GameApp.h"
#include "app/WindowApp.h"
#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/app/Application.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Matrix4x4.h"
#include "platform/io/PngFile.h"
#include "tests/app/WindowXvfb.h"

namespace corner::test {
using namespace engine;

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(CORNER_SOURCE_DIR) + "/tests/assets/window";

struct Px {
    int r, g, b;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("corner-window-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the game binary; returns its exit code, its output in `log`.
    int Game(const std::string& env, const std::string& args, std::string& log) {
        const fs::path out = dir_ / "log.txt";
        const std::string cmd = env + " LIBGL_ALWAYS_SOFTWARE=1 '" + std::string(CORNER_BINARY) +
                                "' --assets '" + kAssets + "' --data-dir '" +
                                (dir_ / "data").string() + "' --documents-dir '" +
                                (dir_ / "Documents").string() + "' " + args + " > '" + out.string() +
                                "' 2>&1";
        const int rc = std::system(cmd.c_str());
        std::ifstream in(out);
        log.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    fs::path dir_;
};

Px at(const RgbaImage& img, int x, int y) {
    const auto* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}

// Where a world point shows in a 1280x720 picture (top-left origin) from the scene's main
// camera: at (0, 2, -6), turned 14° down, 60° field of view.
Vector2 project(Vector3 world) {
    const Matrix4x4 view =
        Matrix4x4::TRS({0, 2, -6}, Quaternion::Euler(14, 0, 0), Vector3::one()).inverse();
    const Matrix4x4 proj = Matrix4x4::Perspective(60, 1280.0f / 720.0f, 0.3f, 100);
    const Vector3 ndc = (proj * view).MultiplyPoint(world);
    return {(ndc.x + 1) * 0.5f * 1280, (1 - ndc.y) * 0.5f * 720};
}

int countPixels(const RgbaImage& img, int x0, int y0, int x1, int y1, bool (*match)(Px)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += match(at(img, x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(WindowTest, ScreenshotShowsTheSceneAndTheUiWhereTheyBelong) {
    Xvfb x;
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started: " << x.reason();
    const fs::path shot = dir_ / "shot.png";
    std::string log;
    ASSERT_EQ(Game("DISPLAY=" + x.display() + " SDL_VIDEODRIVER=x11",
                   "--screenshot '" + shot.string() + "' --seconds 1.5", log),
              0)
        << log;
    EXPECT_NE(log.find("on x11"), std::string::npos) << "a real window, not a fallback: " << log;
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(ReadPng(shot.string(), img, error)) << error;
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // The red cube, lit by the sun from one side: two visible faces, both red, unequally bright.
    const Vector3 cube(-1.5f, 0.5f, 0);
    const Quaternion turn = Quaternion::Euler(0, 30, 0);
    const Vector2 faceA = project(cube + turn * Vector3(0.5f, 0, 0)),
                  faceB = project(cube + turn * Vector3(0, 0, -0.5f));
    const Px a = at(img, static_cast<int>(faceA.x), static_cast<int>(faceA.y)),
             b = at(img, static_cast<int>(faceB.x), static_cast<int>(faceB.y));
    for (const Px& p : {a, b}) {
        EXPECT_GT(p.r, 70);
        EXPECT_GT(p.r, 2 * p.g);
        EXPECT_GT(p.r, 2 * p.b);
    }
    EXPECT_GT(std::abs(a.r - b.r), 30) << "faces turned differently to the sun shade differently";

    // The flashlight's cone on the floor: bright in the middle, fading out to the floor's grey.
    const Vector2 spot = project({2, 0, 0}), beside = project({3.6f, 0, 0});
    const Px s = at(img, static_cast<int>(spot.x), static_cast<int>(spot.y)),
             o = at(img, static_cast<int>(beside.x), static_cast<int>(beside.y));
    EXPECT_GT(s.r + s.g + s.b, o.r + o.g + o.b + 150);

    // The title: white letters and the gold "Open" run inside its rect, at the top left.
    const int white =
        countPixels(img, 40, 30, 740, 90, [](Px p) { return p.r > 230 && p.g > 230 && p.b > 230; });
    const int gold =
        countPixels(img, 40, 30, 740, 90, [](Px p) { return p.r > 200 && p.g > 170 && p.b < 90; });
    EXPECT_GT(white, 300);
    EXPECT_GT(gold, 100);
    EXPECT_EQ(countPixels(img, 40, 95, 740, 150,
                          [](Px p) { return p.r > 230 && p.g > 230 && p.b > 230; }),
              0)
        << "nothing white below the title";

    // The bar at the bottom left, filled to 60% in green over its dark back.
    const Px filled = at(img, 40 + 120, 660), empty = at(img, 40 + 320, 660);
    EXPECT_GT(filled.g, 180);
    EXPECT_LT(filled.r, 80);
    EXPECT_NEAR(empty.r, 0x33, 6);
    EXPECT_NEAR(empty.g, 0x33, 6);
    EXPECT_GT(at(img, 40 + 236, 660).g, 180);
    EXPECT_LT(at(img, 40 + 244, 660).g, 80) << "the fill ends at 60%";

    // The button: white, with its dark label in the middle.
    const Px button = at(img, 1030, 630);
    EXPECT_GT(button.r + button.g + button.b, 740);
    EXPECT_GT(countPixels(img, 1080, 630, 1180, 670,
                          [](Px p) { return p.r < 60 && p.g < 60 && p.b < 60; }),
              50);
}

TEST_F(WindowTest, QaScreenshotsNeedARenderer) {
    const fs::path script = dir_ / "shot.qa";
    const fs::path shot = dir_ / "qa.png";
    std::ofstream(script) << "wait 0.2\nscreenshot " << shot.string() << "\n";
    std::string log;
    EXPECT_NE(Game("", "--headless --script '" + script.string() + "'", log), 0);
    EXPECT_NE(log.find("not available"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(shot));

    Xvfb x;
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started: " << x.reason();
    EXPECT_EQ(Game("DISPLAY=" + x.display() + " SDL_VIDEODRIVER=x11",
                   "--script '" + script.string() + "'", log),
              0)
        << log;
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(ReadPng(shot.string(), img, error)) << error << "\n" << log;
    EXPECT_GT(at(img, 40 + 120, 660).g, 180) << "the offscreen picture has the UI too";
}

// A dark room lit by one spot light: the floor in the pillar's shadow is dark beside a lit point
// of floor, and switching shadows off (as the options menu does) lights it.
TEST_F(WindowTest, SpotLightThrowsAShadowThatTheQualitySwitchTakesAway) {
    Xvfb x;
    if (x.display().empty()) GTEST_SKIP() << "no X server could be started: " << x.reason();
    const fs::path script = dir_ / "room.qa", on = dir_ / "on.png", off = dir_ / "off.png";
    std::ofstream(script) << "scene DarkRoom\nframes 3\nscreenshot " << on.string()
                          << "\nquality shadows off\nframes 2\nscreenshot " << off.string()
                          << "\n";
    std::string log;
    ASSERT_EQ(Game("DISPLAY=" + x.display() + " SDL_VIDEODRIVER=x11",
                   "--script '" + script.string() + "'", log),
              0)
        << log;
    // The room's camera: at (0, 1.7, -3.4), turned 22° down, 60° field of view.
    auto pixel = [](const RgbaImage& img, Vector3 world) {
        const Matrix4x4 view =
            Matrix4x4::TRS({0, 1.7f, -3.4f}, Quaternion::Euler(22, 0, 0), Vector3::one()).inverse();
        const Matrix4x4 proj = Matrix4x4::Perspective(60, 1280.0f / 720.0f, 0.05f, 1000);
        const Vector3 ndc = (proj * view).MultiplyPoint(world);
        const Px p = at(img, static_cast<int>((ndc.x + 1) * 0.5f * 1280),
                        static_cast<int>((1 - ndc.y) * 0.5f * 720));
        return p.r + p.g + p.b;
    };
    // The light stands at (-2, 2.8, 0.8) and shines past the pillar (x ±0.2, 1.2 high at z 0.8):
    // its shadow lies on the floor at x ≈ 0.55. A step towards the camera is open floor.
    const Vector3 occluded(0.55f, 0, 0.8f), open(0.55f, 0, -0.2f);
    RgbaImage shadowed, plain;
    std::string error;
    ASSERT_TRUE(ReadPng(on.string(), shadowed, error)) << error << "\n" << log;
    ASSERT_TRUE(ReadPng(off.string(), plain, error)) << error << "\n" << log;
    EXPECT_GT(pixel(shadowed, open), 180) << "the open floor is lit";
    EXPECT_LT(pixel(shadowed, occluded) * 3, pixel(shadowed, open)) << "the shadow is dark";
    EXPECT_GT(pixel(plain, occluded) * 10, pixel(plain, open) * 7) << "no shadow when off";
}

// In-process, on SDL's offscreen driver: SDL events arrive as a player's would.
TEST_F(WindowTest, TheCloseButtonEndsTheRunThroughApplicationQuitAndEscapeDoesNot) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        bool quits;
    };
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    esc.key.state = SDL_PRESSED;
    SDL_Event escUp = esc;
    escUp.type = SDL_KEYUP;
    escUp.key.state = SDL_RELEASED;
    SDL_Event close{};
    close.type = SDL_QUIT;
    // Escape belongs to the game (it pauses in play), so that run lasts its --seconds.
    for (const Case& c : {Case{"escape", {esc, escUp}, false}, Case{"close", {close}, true}}) {
        SCOPED_TRACE(c.name);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("CORNER_WINDOW_HIDDEN", "1", 1);
        Options o;
        o.assets = kAssets;
        o.dataDir = (dir_ / c.name).string();
        o.documentsDir = (dir_ / c.name / "Documents").string();
        o.seconds = c.quits ? 30 : 2.5; // the close button must end it long before
        ASSERT_TRUE(Boot(o));
        PreferencesStore::Current().SetInt("QuitTest", 7);
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            for (SDL_Event e : c.events)
                SDL_PushEvent(&e);
        });
        const auto start = std::chrono::steady_clock::now();
        const int rc = RunWindowed(o);
        player.join();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool quit = Application::quitRequested();
        Shutdown();
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("CORNER_WINDOW_HIDDEN");
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(quit, c.quits);
        if (c.quits) EXPECT_LT(took, 20);
        else EXPECT_GE(took, 2.0);
        // Either way the run ended in order and saved the preferences.
        std::ifstream prefs(fs::path(o.dataDir) / "prefs.json");
        const std::string text((std::istreambuf_iterator<char>(prefs)), {});
        EXPECT_NE(text.find("QuitTest"), std::string::npos) << text;
        Application::ClearQuitRequest();
    }
}

} // namespace corner::test
