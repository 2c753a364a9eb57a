#pragma once
// Reveals a story one character every 0.07 s after whatever the text already shows.
#include <string>

#include "platform/object/Component.h"
#include "store/flow/TextRef.h"

namespace store {

class TypeWriterScript : public engine::Behaviour {
    CORNER_COMPONENT(TypeWriterScript, engine::Behaviour)
public:
    TextRef txt;
    std::string story;

    void Start() override;

private:
    engine::Sequence PlayText(std::string text);
};

} // namespace store
