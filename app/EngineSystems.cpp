/*
 * Gives the engine singleton its ordered list of systems and chooses the audio backend. Boot in
 * app/GameApp.cpp installs the list first, then calls UseAudioDevice, or sets the null backend
 * itself for silent runs. Shutdown there walks the same list to close each system.
 */
#include "app/EngineSystems.h"

#include "kit/config/ConfigManager.h"
#include "platform/adapters/sdl2/SdlAudioBackend.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/loop/WorkerTasks.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/UISystem.h"

namespace corner {

using namespace engine;

void InstallEngineSystems() {
    Engine::Get().SetSystems({
        &InputSystem::Get(),
        &UISystem::Get(),
        &PhysicsSystem::Get(),
        &AnimationSystem::Get(),
        &NavigationSystem::Get(),
        &ServicesSystem::Get(),
        &AudioSystem::Get(),
        &RenderSystem::Get(),
        &Corvane::Configuration::ConfigManager::System(),
        &WorkerTasks::Get(),
    });
}

bool UseAudioDevice() {
    std::string why;
    std::unique_ptr<AudioBackend> device = SdlAudioBackend::Open(why);
    if (!device) {
        Log::Info("Audio: no device (" + why + "); using the silent backend");
        AudioSystem::Get().UseNullBackend();
        return false;
    }
    // The open device is handed over here, so `device` must not be used after this line; `why`
    // matters only on the path above.
    AudioSystem::Get().SetBackend(std::move(device));
    return true;
}

} // namespace corner
