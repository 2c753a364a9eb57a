#pragma once
// Shared by the physics benchmarks: a live scene to build worlds in; the ratio itself is paired
// (bench/paired_ratio.h).
#include "bench/paired_ratio.h"
#include "platform/loop/Engine.h"
#include "platform/object/World.h"

namespace corner::bench {

inline void LiveScene() {
    engine::Engine::Get().Reset();
    engine::Scene* scene = engine::World::Get().CreateScene("Bench", 0, "");
    engine::World::Get().SetActiveScene(scene);
    engine::World::Get().ActivateScene(*scene);
}

} // namespace corner::bench
