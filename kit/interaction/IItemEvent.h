#pragma once
// IItemEvent: what an interactive item calls on the components beside it when it is used
// (an objective trigger placed on a usable object, for example).
namespace Corvane {

class IItemEvent {
public:
    virtual ~IItemEvent() = default;
    virtual void DoEvent() = 0;
};

} // namespace Corvane
