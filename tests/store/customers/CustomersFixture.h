#pragma once
// Customer and checkout tests: a headless engine with a preferences store on a file in the
// test's data folder, a log capture, and builders for the scene pieces these components meet:
// boxes and volumes, a main camera, path customers on a walker.
#include <string>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/services/SplineWalker.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class CustomersFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PreferencesStore::Open(temp_ / "data" / "prefs.json");
    }
    void TearDown() override {
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    engine::PreferencesStore& prefs() { return engine::PreferencesStore::Current(); }

    // A solid box (or a trigger volume) of `size` centred at `position`.
    engine::GameObject* Box(const std::string& name, engine::Vector3 position,
                            engine::Vector3 size = {1, 1, 1}, const std::string& tag = "",
                            bool trigger = false) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (!tag.empty()) go->SetTag(tag);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }

    // The main camera at `position`, looking at `target`.
    engine::Camera* MainCamera(engine::Vector3 position, engine::Vector3 target) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(position);
        go->transform().LookAt(target);
        return go->AddComponent<engine::Camera>();
    }

    // A path customer standing at `position`, facing +z: a kinematic capsule tagged "Customer"
    // with a walker (no route: only its pause state matters here).
    engine::GameObject* PathCustomer(const std::string& name, engine::Vector3 position) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetTag("Customer");
        go->transform().SetPosition(position);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->height = 1.8f;
        capsule->radius = 0.3f;
        capsule->center = {0, 0.9f, 0};
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        go->AddComponent<engine::SplineWalker>();
        return go;
    }

    // Every line of the capture containing `text`.
    int Logged(const std::string& text) const { return log.CountContaining(text); }

    engine::LogCapture log;
};

} // namespace corner::test
