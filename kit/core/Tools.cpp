/*
 * Helpers that other code calls directly, without an instance: they look up the tagged camera,
 * play a throwaway sound, and build or rewrite strings. Text calls return new strings and leave
 * their input alone. ReplacePart relies on GetBetween to choose the name it replaces, and the
 * camera lookup uses GameObjectPath to say which camera it took. The one state kept between calls
 * is the list of camera ids last reported.
 */
#include "kit/core/Tools.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"

namespace Corvane::Utility {

using namespace engine;

Camera* Tools::MainCamera() {
    std::vector<Camera*> tagged;
    for (Camera* c : Camera::allCameras())
        if (c && c->CompareTag("MainCamera")) tagged.push_back(c);
    if (tagged.empty()) return nullptr;
    if (tagged.size() > 1) {
        // Logged once for each set of cameras, not every frame a caller asks.
        static std::vector<int> reported;
        std::vector<int> ids;
        for (Camera* c : tagged) ids.push_back(c->GetInstanceID());
        // The ids are compared in order, so the same cameras stay silent and a changed list is
        // logged again.
        if (ids != reported) {
            reported = ids;
            Log::Error("[Tools] More than one camera is tagged \"MainCamera\"; using " +
                       GameObjectPath(tagged.front()->gameObject()) + ".");
        }
    }
    return tagged.front();
}

void Tools::PlayOneShot2D(const Vector3& position, AudioClip* clip, float volume) {
    if (!clip) {
        Log::Warning("[Tools] PlayOneShot2D needs a clip.");
        return;
    }
    GameObject* go = GameObject::Create("OneShotAudio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    // A blend of 0 makes the sound fully 2D, so the position does not affect how loud it is.
    source->spatialBlend = 0.0f;
    source->clip = Ref<AudioClip>(clip);
    source->volume = volume;
    source->Play();
    Destroy(go, clip->length());
}

std::string Tools::GameObjectPath(const GameObject& obj) {
    std::vector<const GameObject*> chain;
    // The walk goes from the object up to its root, so the names are read back in reverse below.
    for (const Transform* t = &obj.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name();
    }
    return path;
}

std::string Tools::GetBetween(std::string_view str, char start, char end) {
    size_t open = str.find(start);
    if (open == std::string_view::npos) return {};
    // Searching from open + 1 lets start and end be the same character. In "Press {Use}" open is 6
    // and close is 10, which gives 3 characters.
    size_t close = str.find(end, open + 1);
    if (close == std::string_view::npos) return {};
    return std::string(str.substr(open + 1, close - open - 1));
}

std::string Tools::ReplacePart(std::string_view str, char start, char end, std::string_view replace) {
    std::string name = GetBetween(str, start, end);
    // An empty name means a missing delimiter or a bare "{}"; both return the text as it came.
    if (name.empty()) return std::string(str);
    const std::string token = std::string(1, start) + name + end;
    const std::string with = std::string(1, start) + std::string(replace) + end;
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = str.find(token, pos)) != std::string_view::npos; pos = hit + token.size()) {
        out.append(str.substr(pos, hit - pos));
        out += with;
    }
    out.append(str.substr(pos));
    return out;
}

std::string Tools::TitleCase(std::string_view str) {
    std::string out(str);
    size_t i = 0;
    while (i < out.size()) {
        while (i < out.size() && std::isspace(static_cast<unsigned char>(out[i]))) ++i;
        size_t wordEnd = i;
        while (wordEnd < out.size() && !std::isspace(static_cast<unsigned char>(out[wordEnd]))) ++wordEnd;
        // A word is kept only if it has a letter and no lower-case one: "USB" stays, "iPHONE"
        // becomes "Iphone". "42" has no letter and passes through the loop unchanged.
        bool allCaps = std::any_of(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(wordEnd),
                                   [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) &&
                       std::none_of(out.begin() + static_cast<long>(i), out.begin() + static_cast<long>(wordEnd),
                                    [](char c) { return std::islower(static_cast<unsigned char>(c)); });
        if (!allCaps)
            for (size_t k = i; k < wordEnd; ++k) {
                // The cast matters because the cctype functions are undefined for negative char
                // values.
                auto c = static_cast<unsigned char>(out[k]);
                out[k] = static_cast<char>(k == i ? std::toupper(c) : std::tolower(c));
            }
        i = wordEnd;
    }
    return out;
}

} // namespace Corvane::Utility
