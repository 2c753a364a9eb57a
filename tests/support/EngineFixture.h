#pragma once
// A fresh engine per test: empty world, simulated 60 fps clock, a live scene to create objects in,
// and a temporary assets folder for scene and template files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/EngineSystems.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/SceneManager.h"

namespace corner::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        corner::InstallEngineSystems();
        engine::Engine::Get().Reset();
        engine::SceneManager::Reset();
        engine::Assets::Clear();
        engine::Input::Reset();
        engine::Application::ClearQuitRequest();
        engine::Engine::Get().SetFixedFrameTime(1.0f / 60.0f);
        engine::SceneManager::Install();
        temp_ = std::filesystem::temp_directory_path() /
                ("corner-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(temp_);
        std::filesystem::create_directories(temp_ / "assets" / "scenes");
        std::filesystem::create_directories(temp_ / "assets" / "templates");
        std::filesystem::create_directories(temp_ / "data");
        engine::Assets::SetRoot((temp_ / "assets").string());
        engine::Application::SetDataFolder((temp_ / "data").string());
        // Never the user's own documents folder; a game booted here locks it.
        engine::Application::SetDocumentsFolder((temp_ / "Documents").string());
        scene_ = engine::World::Get().CreateScene("Test", 0, "");
        engine::World::Get().SetActiveScene(scene_);
        engine::World::Get().ActivateScene(*scene_);
    }

    void TearDown() override {
        engine::Engine::Get().Reset();
        engine::Assets::Clear();
        engine::SceneManager::Reset();
        std::filesystem::remove_all(temp_);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Frame();
    }
    void Seconds(double s) { engine::Engine::Get().RunFor(s); }

    // Writes a file under the temporary assets folder.
    void WriteAsset(const std::string& relative, const std::string& text) {
        auto path = temp_ / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path temp_;
    engine::Scene* scene_ = nullptr;
};

} // namespace corner::test
