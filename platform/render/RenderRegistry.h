#pragma once
// The live rendering components, so the backend never searches the scene. Components add
// themselves in OnEnable and leave in OnDisable (and when freed), so every entry is active and
// enabled. Lists keep the order in which components were enabled — for a freshly loaded scene,
// scene order.
#include <vector>

namespace engine {

class Camera;
class Light;
class Renderer;
class ParticleSystem;
class PostEffect;

class RenderRegistry {
public:
    static const std::vector<Camera*>& cameras() { return Cameras(); }
    static const std::vector<Light*>& lights() { return Lights(); }
    static const std::vector<Renderer*>& renderers() { return Renderers(); }
    static const std::vector<ParticleSystem*>& particleSystems() { return Particles(); }
    static const std::vector<PostEffect*>& postEffects() { return Effects(); }

    // For the components themselves.
    static void Add(Camera* c) { Insert(Cameras(), c); }
    static void Remove(Camera* c) { Erase(Cameras(), c); }
    static void Add(Light* l) { Insert(Lights(), l); }
    static void Remove(Light* l) { Erase(Lights(), l); }
    static void Add(Renderer* r) { Insert(Renderers(), r); }
    static void Remove(Renderer* r) { Erase(Renderers(), r); }
    static void Add(ParticleSystem* p) { Insert(Particles(), p); }
    static void Remove(ParticleSystem* p) { Erase(Particles(), p); }
    static void Add(PostEffect* e) { Insert(Effects(), e); }
    static void Remove(PostEffect* e) { Erase(Effects(), e); }

private:
    template <class T> static void Insert(std::vector<T*>& list, T* item) {
        for (T* x : list)
            if (x == item) return;
        list.push_back(item);
    }
    template <class T> static void Erase(std::vector<T*>& list, T* item) { std::erase(list, item); }
    static std::vector<Camera*>& Cameras();
    static std::vector<Light*>& Lights();
    static std::vector<Renderer*>& Renderers();
    static std::vector<ParticleSystem*>& Particles();
    static std::vector<PostEffect*>& Effects();
};

} // namespace engine
