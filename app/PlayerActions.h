#pragma once
// What a player's hands and eyes do, for everything that drives the game from outside as a player
// would (QA scripts, the soak): find an object on the screen, read a text, turn the view towards a
// point, step somewhere. None of them runs a frame; the caller decides how the game goes on.
#include <string>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {
class GameObject;
}

namespace corner::actions {

// The screen point of a UI element's centre, or of a world object through the main camera.
bool ScreenPointOf(engine::GameObject& go, engine::Vector2& out, std::string& error);

// The text an object shows through any text component; empty when it has none.
std::string TextOf(const engine::GameObject& go);

// Turns the view towards a world point: the player's body (the camera's ancestor tagged
// "Player") takes the yaw and the camera the pitch, as first-person look does; without a player
// the camera takes both. Look components hear "OnLookSet".
bool LookAt(const engine::Vector3& target, std::string& error);

// Puts an object somewhere at once; bodies and controllers pick the pose up on the next step.
void Teleport(engine::GameObject& go, const engine::Vector3& position);

} // namespace corner::actions
