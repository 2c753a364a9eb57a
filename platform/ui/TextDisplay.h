#pragma once
// The one text interface behind UI texts and 3D texts, so code that shows a value does not care
// which kind of text it was given.
#include <string>

#include "platform/core/Color.h"

namespace engine {

class TextDisplay {
public:
    virtual ~TextDisplay() = default;
    virtual const std::string& GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

} // namespace engine
