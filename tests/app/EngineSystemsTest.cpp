// The engine's one ordered list of systems: the order docs/engine.md gives, kept whatever a
// scene's components touch first, and every phase of the frame calling the systems in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/EngineSystems.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/loop/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto* s : Engine::Get().systems()) out.push_back(s->systemName());
    return out;
}

const std::vector<std::string> kFrameOrder = {"Input", "UI", "Physics", "Animation",
                                              "Navigation", "services", "Audio", "render",
                                              "ConfigManager", "WorkerTasks"};

class EngineSystemsTest : public corner::test::EngineFixture {};

TEST_F(EngineSystemsTest, TheAppBuildsTheListInTheDocumentedOrderAndUseDoesNotReorderIt) {
    corner::InstallEngineSystems();
    EXPECT_EQ(names(), kFrameOrder);
    // Systems that a scene reaches late (rendering before animation, say) keep their place.
    RenderSystem::Get();
    AudioSystem::Get();
    AnimationSystem::Get();
    NavigationSystem::Get();
    Engine::Get().Reset();
    Frames(2);
    EXPECT_EQ(names(), kFrameOrder);
}

// A system that writes down each phase call.
class Recorder final : public EngineSystem {
public:
    Recorder(const char* name, std::vector<std::string>& log) : name_(name), log_(log) {}
    const char* systemName() const override { return name_; }
    void BeginFrame() override { log_.push_back(std::string("input ") + name_); }
    void FixedStep(float) override { log_.push_back(std::string("step ") + name_); }
    void FrameUpdate(float) override { log_.push_back(std::string("update ") + name_); }
    void Render() override { log_.push_back(std::string("render ") + name_); }

private:
    const char* name_;
    std::vector<std::string>& log_;
};

TEST_F(EngineSystemsTest, EveryPhaseCallsTheSystemsInListOrder) {
    std::vector<std::string> log;
    Recorder late("late", log), early("early", log), extra("extra", log);
    Engine::Get().SetSystems({&early, &late});
    Engine::Get().AddSystem(&extra);
    Engine::Get().AddSystem(&early); // already there: stays first
    Engine::Get().SetFixedFrameTime(0.02f);
    Engine::Get().Frame();
    corner::InstallEngineSystems();
    EXPECT_EQ(log, (std::vector<std::string>{"input early", "input late", "input extra", "step early",
                                             "step late", "step extra", "update early", "update late",
                                             "update extra", "render early", "render late",
                                             "render extra"}));
}

} // namespace
