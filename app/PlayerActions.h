#pragma once
// What a player's hands and eyes do, for everything that drives the game from outside as a player
// would (QA scripts, the soak): find an object on the screen, read a text, turn the view towards a
// point, step somewhere. None of them runs a frame; the caller decides how the game goes on.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {
class GameObject;
}

namespace corner::actions {

// The screen point of a UI element's centre, or of a world object through the main camera.
bool ScreenPointOf(engine::GameObject& go, engine::Vector2& out, std::string& error);

// The text an object shows: a UI text, a 3D text or a text entry; false when it has none.
bool ReadText(const engine::GameObject& go, std::string& out);
// The same, empty when the object has no text.
std::string TextOf(const engine::GameObject& go);

// The number an object shows: with `field` empty a slider's value or an image's fill; with
// `field` "Type.name" that numeric field of the object's first component of the type.
bool ReadValue(const engine::GameObject& go, const std::string& field, double& out, std::string& error);

// The colour of an object's text or graphic; false when it has neither.
bool ReadColor(const engine::GameObject& go, engine::Color& out);

// Turns the view towards a world point: the player's body (the camera's ancestor tagged
// "Player") takes the yaw and the camera the pitch, as first-person look does; without a player
// the camera takes both. Look components hear "OnLookSet".
bool LookAt(const engine::Vector3& target, std::string& error);

// Puts an object somewhere at once; bodies and controllers pick the pose up on the next step.
void Teleport(engine::GameObject& go, const engine::Vector3& position);

} // namespace corner::actions
