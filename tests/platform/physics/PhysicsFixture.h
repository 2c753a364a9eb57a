/*
 * The builders stack on each other: Object creates and places a GameObject, Box puts a collider on
 * it, DynamicBox adds a Rigidbody to that, and KinematicBox switches the body to kinematic. They
 * return the component, so a test can go on changing its fields before the first step. EventLog
 * turns engine callbacks into text lines through its two Add overloads, and tests read them back
 * with Count or Changes. SetUp ties one frame to one fixed step, which is what lets Steps simply
 * forward to Frames.
 */
#pragma once
// Physics tests: a fresh engine and default physics settings per test, helpers that build bodies
// and colliders in the live scene, and a recorder for trigger and collision events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

// One line per event this object's components hear: "Enter Trigger Other", "Stay Collision X"…
class EventLog : public engine::Behaviour {
    CORNER_COMPONENT(EventLog, engine::Behaviour)
public:
    std::vector<std::string> lines;
    // Filled by collision events only, stays and exits included, so once triggers are heard an
    // index here no longer matches the one in lines.
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override { Add("Enter Trigger", other); }
    void OnTriggerStay(engine::Collider& other) override { Add("Stay Trigger", other); }
    void OnTriggerExit(engine::Collider& other) override { Add("Exit Trigger", other); }
    void OnCollisionEnter(const engine::Collision& c) override { Add("Enter Collision", c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("Stay Collision", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("Exit Collision", c); }

    // rfind with position 0 can match only at the start of a line, so this is a prefix test:
    // "Enter" counts triggers and collisions together, and "Enter Trigger Crate" also counts a
    // line for "Crate2".
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    // The log without the stays, which repeat every step.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind("Stay", 0) != 0) out.push_back(l);
        return out;
    }

private:
    void Add(const std::string& what, engine::Collider& other) {
        lines.push_back(what + " " + other.gameObject().name());
    }
    void Add(const std::string& what, const engine::Collision& c) {
        lines.push_back(what + " " + c.collider->gameObject().name());
        collisions.push_back(c);
    }
};

class PhysicsFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Physics::ResetSettings();
        // One frame is one fixed step, so tests can count steps.
        engine::Engine::Get().SetFixedFrameTime(engine::Time::fixedDeltaTime());
    }
    // The settings are static and outlive the test. Without the second reset, a gravity or trigger
    // setting changed here would leak into a later test, even one that does not use this fixture.
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Physics::ResetSettings();
    }

    static engine::GameObject* Object(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform().SetPosition(position);
        return go;
    }
    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& position,
                                    const engine::Vector3& size, bool trigger = false) {
        auto* box = Object(name, position)->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    // A 40 x 1 x 40 floor whose top is at y = 0.
    static engine::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
    static engine::Rigidbody* DynamicBox(const std::string& name, const engine::Vector3& position,
                                         const engine::Vector3& size = {1, 1, 1}) {
        auto* box = Box(name, position, size);
        return box->gameObject().AddComponent<engine::Rigidbody>();
    }
    static engine::Rigidbody* DynamicSphere(const std::string& name,
                                            const engine::Vector3& position, float radius) {
        auto* go = Object(name, position);
        go->AddComponent<engine::SphereCollider>()->radius = radius;
        return go->AddComponent<engine::Rigidbody>();
    }
    // The body starts out dynamic and is switched before a step can run, so gravity has not moved
    // it by the time the caller gets it.
    static engine::Rigidbody* KinematicBox(const std::string& name, const engine::Vector3& position,
                                           const engine::Vector3& size = {1, 1, 1}) {
        auto* rb = DynamicBox(name, position, size);
        rb->isKinematic = true;
        return rb;
    }
    void Steps(int steps) { Frames(steps); }
};

} // namespace corner::test
