// Mouse look: the body yaws and the camera pitches by the look axes, scaled by the field of view,
// within limits, only while the cursor is locked.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/config/ConfigHandler.h"
#include "kit/player/MouseLook.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

using Corvane::MouseLook;
using Corvane::RotationAxes;
using engine::Input;

class MouseLookTest : public corner::test::EngineFixture {
protected:
    // The camera is a child of the body, so yaw on the body carries it along while pitch stays its
    // own. The field of view and the look settings are assigned before the frame that runs
    // start-up.
    void SetUp() override {
        EngineFixture::SetUp();
        body = engine::GameObject::Create("Body");
        auto* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetParent(&body->transform(), false);
        camera = cam->AddComponent<engine::Camera>();
        camera->fieldOfView = 30;
        look = cam->AddComponent<MouseLook>();
        look->player = body;
        look->isLocalCamera = true;
        Frames(1);
    }
    void TearDown() override {
        // Axis overrides are static and outlive the scene, so they are dropped here even when a
        // test ends in the middle of a turn.
        Input::ClearAxisOverrides();
        EngineFixture::TearDown();
    }
    // One frame of look input.
    void Turn(float x, float y) {
        // An override holds until cleared, so exactly one frame sees the input; the second frame
        // runs without any, and a turn that wrongly repeated would show.
        Input::SetAxisOverride("Mouse X", x);
        Input::SetAxisOverride("Mouse Y", y);
        Frames(1);
        Input::ClearAxisOverrides();
        Frames(1);
    }
    float Yaw() const { return Signed(body->transform().localEulerAngles().y); }
    // Positive looks up.
    float Pitch() const { return -Signed(look->transform().localEulerAngles().x); }
    // Euler angles read back from 0 to 360; this brings them to a signed angle, so 345 becomes
    // -15.
    static float Signed(float a) { return a > 180 ? a - 360 : a; }

    engine::GameObject* body = nullptr;
    engine::Camera* camera = nullptr;
    MouseLook* look = nullptr;
};

TEST_F(MouseLookTest, StartLocksTheCursorAndTheAxesTurnBodyAndCameraByTheFieldOfView) {
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::visible());
    Turn(1, 0.5f); // at 30 degrees: 15 and 7.5 degrees
    EXPECT_NEAR(Yaw(), 15, 1e-3f);
    EXPECT_NEAR(Pitch(), 7.5f, 1e-3f);
    EXPECT_NEAR(look->GetRotation().x, 15, 1e-4f);
    camera->fieldOfView = 60; // twice as wide, twice as fast
    // At 60 degrees one unit turns 30 degrees instead of 15, so the yaw goes from 15 to 45.
    Turn(1, 0);
    EXPECT_NEAR(Yaw(), 45, 1e-3f);
    // A kick from another component adds once.
    look->offsetX = 5;
    // Two frames run but the yaw gains 5 only once, so the offset has to be consumed by the frame
    // that applies it.
    Frames(2);
    EXPECT_NEAR(Yaw(), 50, 1e-3f);
}

TEST_F(MouseLookTest, OneAxisModesTurnHalfAsFastAndTurnOnlyTheirOwnObject) {
    look->axes = RotationAxes::MouseX;
    // Both axes get input, but the mode takes only the horizontal one, at 7.5 degrees a unit
    // instead of 15.
    Turn(1, 1);
    EXPECT_NEAR(look->rotationX, 7.5f, 1e-4f);
    EXPECT_EQ(look->rotationY, 0.0f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f); // the body stays; this object yaws
    EXPECT_NEAR(Signed(look->transform().localEulerAngles().y), 7.5f, 1e-3f);
    look->axes = RotationAxes::MouseY;
    Turn(1, 1);
    EXPECT_NEAR(look->rotationY, 7.5f, 1e-4f);
    EXPECT_NEAR(Pitch(), 7.5f, 1e-3f);
}

TEST_F(MouseLookTest, PitchStopsAtItsLimitsAndYawAtTheDefaultSixtyDegrees) {
    // 100 units ask for 1500 degrees, far past the limit even after one full turn is taken off, so
    // the result rests on the limit of 60.
    Turn(0, 100);
    EXPECT_NEAR(Pitch(), 60, 1e-3f);
    Turn(0, -300);
    EXPECT_NEAR(Pitch(), -60, 1e-3f);
    Turn(100, 0);
    EXPECT_NEAR(Yaw(), 60, 1e-3f);
    // A scene that sets +-360 turns all the way round.
    look->minimumX = -360;
    look->maximumX = 360;
    for (int i = 0; i < 20; ++i) Turn(3, 0); // 45 degrees each
    // 60 + 20 * 45 = 960, which is 240 within one turn. rotationX may be negative after wrapping,
    // so 720 is added first to keep the remainder positive.
    EXPECT_NEAR(std::fmod(look->rotationX + 720.0f, 360.0f), std::fmod(60.0f + 900.0f, 360.0f),
                1e-2f);
}

TEST_F(MouseLookTest, AnUnlockedCursorTurnsNothingAndDropsPendingKicks) {
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    // These kicks are set while the cursor is free: they must be cleared without being applied,
    // not kept for later.
    look->offsetX = 20;
    look->offsetY = 20;
    Turn(2, 2);
    EXPECT_EQ(look->rotationX, 0.0f);
    EXPECT_EQ(look->offsetX, 0.0f);
    EXPECT_EQ(look->offsetY, 0.0f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);
    engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
    Turn(0, 0);
    EXPECT_EQ(look->rotationX, 0.0f); // the kicks did not wait for the lock
}

TEST_F(MouseLookTest, SavedAnglesComeBackAndAnOutsideTurnIsTakenOver) {
    // The pair is yaw, then pitch, with positive pitch looking up.
    look->SetRotation({30, -20});
    Frames(1);
    EXPECT_NEAR(Yaw(), 30, 1e-3f);
    EXPECT_NEAR(Pitch(), -20, 1e-3f);
    body->transform().SetLocalEulerAngles({0, -40, 0});
    look->transform().SetLocalEulerAngles({-10, 0, 0}); // 10 up
    // Reads the transforms back into the stored angles. Without it the next frame would write the
    // old yaw of 30 over the new -40. The camera's x of -10 becomes a pitch of +10, as the sign is
    // reversed.
    look->OnLookSet();
    EXPECT_NEAR(look->rotationX, -40, 1e-3f);
    EXPECT_NEAR(look->rotationY, 10, 1e-3f);
    Turn(0, 0);
    EXPECT_NEAR(Yaw(), -40, 1e-3f);
}

TEST(MouseLookClamp, BringsTheAngleOnceIntoAFullTurnThenClamps) {
    // Only one full turn is added or taken off before the clamp: 370 becomes 10 and is within
    // limits, but 725 becomes 365 and is cut to 360, and -730 becomes -370 and is cut to -360.
    struct Case {
        float angle, min, max, want;
    } cases[] = {
        {30, -60, 60, 30},   {90, -60, 60, 60},    {-400, -360, 360, -40},
        {370, -60, 60, 10},  {-730, -360, 360, -360}, {725, -360, 360, 360},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MouseLook::ClampAngle(c.angle, c.min, c.max), c.want) << c.angle;
}

// The configured sensitivity, read every frame from the kit manager's configuration.
class MouseLookSensitivityTest : public corner::test::EngineFixture {
protected:
    // The configuration component exists before the look component starts, so the look can find
    // it; the first assertion of the test checks that it did.
    void SetUp() override {
        EngineFixture::SetUp();
        auto* manager = engine::GameObject::Create("GAMEMANAGER");
        config = manager->AddComponent<Corvane::Configuration::ConfigHandler>();
        auto* cam = engine::GameObject::Create("Camera");
        cam->AddComponent<engine::Camera>()->fieldOfView = 30;
        look = cam->AddComponent<MouseLook>();
        look->isLocalCamera = true;
        Frames(1);
    }
    Corvane::Configuration::ConfigHandler* config = nullptr;
    MouseLook* look = nullptr;
};

TEST_F(MouseLookSensitivityTest, ANumberSetsBothAZeroChangesNothingAndBadTextKeepsItSayingSoOnce) {
    ASSERT_EQ(look->configHandler.get(), config);
    look->sensitivityY = 0; // a switched-off axis stays off
    // The new value reaches X on the next frame, while Y, set to 0 above, is not switched back on.
    config->Serialize("Game", "Sensitivity", "4.5");
    Frames(1);
    EXPECT_EQ(look->sensitivityX, 4.5f);
    EXPECT_EQ(look->sensitivityY, 0.0f);
    config->Serialize("Game", "Sensitivity", "0");
    Frames(1);
    EXPECT_EQ(look->sensitivityX, 4.5f);

    engine::LogCapture log;
    config->Serialize("Game", "Sensitivity", "fast");
    // The setting is read on each of these 30 frames, yet the bad text may be reported only once,
    // and the last good value stays in use.
    Frames(30);
    EXPECT_EQ(look->sensitivityX, 4.5f);
    int said = 0;
    for (auto& line : log.Lines())
        if (line.text.find("Sensitivity") != std::string::npos) ++said;
    EXPECT_EQ(said, 1);
    // A readable number after the bad text is taken up again, so the failure does not stop later
    // reads.
    config->Serialize("Game", "Sensitivity", "8");
    Frames(1);
    EXPECT_EQ(look->sensitivityX, 8.0f);
}

} // namespace
