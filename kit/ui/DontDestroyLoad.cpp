/*
 * Marks its own object at Start so that scene loads leave it alive.
 */
#include "kit/ui/DontDestroyLoad.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(DontDestroyLoad) {}

void DontDestroyLoad::Start() { engine::DontDestroyOnLoad(gameObject()); }

} // namespace Corvane
