#pragma once
// Small scene and text utilities of the kit.
#include <string>
#include <string_view>

#include "platform/core/Vector3.h"

namespace engine {
class AudioClip;
class Camera;
class GameObject;
} // namespace engine

namespace Corvane::Utility {

class Tools {
public:
    // The camera whose object is tagged "MainCamera"; null when there is none. A scene should hold
    // one: with several, the first is taken and the mistake is logged once per scene load.
    static engine::Camera* MainCamera();

    // Plays the clip once, not positioned, on a new object "OneShotAudio" at `position` that is
    // destroyed when the clip has played. A missing clip is logged and nothing plays.
    static void PlayOneShot2D(const engine::Vector3& position, engine::AudioClip* clip, float volume);

    // "Level/Props/Door": the names from the root down to `obj`.
    static std::string GameObjectPath(const engine::GameObject& obj);

    // The text between the first `start` and the first `end` after it; empty when either is
    // missing or nothing stands between them.
    static std::string GetBetween(std::string_view str, char start, char end);
    // `str` with every well-formed `start`+name+`end` of the name found by GetBetween replaced by
    // `start`+`replace`+`end` ("Press {Use}" with "E" gives "Press {E}"). The search always runs
    // over the original text, never over what was put in; without a name `str` is unchanged.
    static std::string ReplacePart(std::string_view str, char start, char end,
                                   std::string_view replace);

    // Every word's first letter in upper case and the rest in lower case; words written wholly in
    // capitals (abbreviations) are kept.
    static std::string TitleCase(std::string_view str);
};

} // namespace Corvane::Utility
