#pragma once
// Carrier tests: a headless engine where one frame is one physics step, and small builders for
// bodies in front of a viewer at the origin looking along +Z.
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class HandsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Physics::ResetSettings();
        engine::Engine::Get().SetFixedFrameTime(engine::Time::fixedDeltaTime());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Physics::ResetSettings();
    }
    // A 0.4 box at `position`, with a body (gravity off, so it waits) unless `withBody` is false.
    static engine::GameObject* Box(const std::string& name, const engine::Vector3& position,
                                   bool withBody = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.4f, 0.4f};
        if (withBody) go->AddComponent<engine::Rigidbody>()->useGravity = false;
        return go;
    }
    static engine::GameObject* Point(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        return go;
    }
    void PressKey(engine::KeyCode key) {
        engine::Input::QueueKeyPress(key);
        Frames(1);
    }
    // Holds the key down for `frames` frames, then lets go.
    void HoldKey(engine::KeyCode key, int frames) {
        engine::Input::QueueKeyDown(key);
        Frames(frames);
        engine::Input::QueueKeyUp(key);
        Frames(1);
    }
};

} // namespace corner::test
