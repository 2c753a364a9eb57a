/*
 * Gives each test a player already standing on the floor and small helpers to steer it. SetUp
 * builds the transform chain from player to camera, hands its parts to the controller and runs
 * frames until the capsule has settled. The key helpers queue an event and then run frames, so a
 * test can check the effect as soon as they return. Place moves the player without running a
 * frame, and Position and JoltPitch read the result back from the transforms.
 */
#pragma once
// A player on a wide floor, built as the kit's template builds it (capsule, camera holder, the two
// landing-tilt transforms, a main camera), with its keys bound directly: these tests drive the
// controller through real key events and the real capsule, without the input bindings.
#include <gtest/gtest.h>

#include "kit/player/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class PlayerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Physics settings are global, so each test starts from the defaults whatever ran before;
        // TearDown resets them again for tests outside this fixture.
        engine::Physics::ResetSettings();
        // Centred at -0.1 and 0.2 thick, so the top of the floor is at y = 0 and heights in the
        // tests are measured from there.
        Box("Floor", {0, -0.1f, 0}, {200, 0.2f, 200});
        player = engine::GameObject::Create("Player");
        player->SetTag("Player");
        // The standing capsule reaches 1 below its centre, so the player starts 0.02 above the
        // floor and drops onto it.
        player->transform().SetPosition({0, 1.02f, 0});
        capsule = player->AddComponent<engine::CharacterController>();
        capsule->radius = 0.3f; // as the kit's template: prone (0.6 high) is a ball
        holder = Child(*player, "CameraHolder", {0, 0.9f, 0});
        fall = Child(*holder, "FallEffect", {});
        camera = Child(*fall, "MainCamera", {});
        camera->gameObject().SetTag("MainCamera");
        camera->gameObject().AddComponent<engine::Camera>();
        fallWeap = Child(*camera, "FallEffectWeap", {});
        pc = player->AddComponent<Corvane::PlayerController>();
        pc->controller = capsule;
        pc->cameraGO = holder;
        pc->fallEffect = fall;
        pc->fallEffectWeap = fallWeap;
        pc->ForwardKey = Key(engine::KeyCode::W);
        pc->BackwardKey = Key(engine::KeyCode::S);
        pc->LeftKey = Key(engine::KeyCode::A);
        pc->RightKey = Key(engine::KeyCode::D);
        pc->JumpKey = Key(engine::KeyCode::Space);
        pc->RunKey = Key(engine::KeyCode::LeftShift);
        pc->CrouchKey = Key(engine::KeyCode::C);
        pc->ProneKey = Key(engine::KeyCode::Z);
        pc->ZoomKey = Key(engine::KeyCode::Q);
        Frames(20); // settle on the floor
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Physics::ResetSettings();
    }

    static int Key(engine::KeyCode k) { return static_cast<int>(k); }
    // The size goes on the collider and the transform keeps its scale, so anything attached to the
    // box is not stretched. Without a Rigidbody added by the test, the box stays where it is put.
    static engine::GameObject* Box(const char* name, const engine::Vector3& at,
                                   const engine::Vector3& size) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    static engine::Transform* Child(engine::GameObject& parent, const char* name,
                                    const engine::Vector3& local) {
        return Child(parent.transform(), name, local);
    }
    static engine::Transform* Child(engine::Transform& parent, const char* name,
                                    const engine::Vector3& local) {
        auto* go = engine::GameObject::Create(name);
        // Passing false keeps the local values instead of the world pose, so the position set next
        // is relative to the parent.
        go->transform().SetParent(&parent, false);
        go->transform().SetLocalPosition(local);
        return &go->transform();
    }
    // The key stays held after this returns, until Up is called for it.
    void Down(engine::KeyCode k) {
        engine::Input::QueueKeyDown(k);
        Frames(1);
    }
    void Up(engine::KeyCode k) {
        engine::Input::QueueKeyUp(k);
        Frames(1);
    }
    // Queues a whole press, so no Up is needed; the second frame lets the controller see the key
    // released before the next press.
    void Press(engine::KeyCode k) {
        engine::Input::QueueKeyPress(k);
        Frames(2);
    }
    void Place(const engine::Vector3& at) {
        player->transform().SetPosition(at);
        // Has to follow every direct move, so the capsule learns that its position changed by a
        // jump and not by walking.
        capsule->OnTeleported();
    }
    engine::Vector3 Position() const { return player->transform().position(); }
    // The landing tilt's pitch in degrees, in (-180, 180].
    float JoltPitch() const {
        // A tilt of -12 reads back as 348 and is returned as -12.
        float x = fall->localEulerAngles().x;
        return x > 180 ? x - 360 : x;
    }

    engine::GameObject* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Transform* holder = nullptr;
    engine::Transform* fall = nullptr;
    engine::Transform* camera = nullptr;
    engine::Transform* fallWeap = nullptr;
    Corvane::PlayerController* pc = nullptr;
};

} // namespace corner::test
