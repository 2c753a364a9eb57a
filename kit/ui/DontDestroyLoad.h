#pragma once
// DontDestroyLoad: keeps its object alive across scene loads.
#include "platform/object/Component.h"

namespace Corvane {

class DontDestroyLoad : public engine::Behaviour {
    CORNER_COMPONENT(DontDestroyLoad, engine::Behaviour)
public:
    void Start() override;
};

} // namespace Corvane
