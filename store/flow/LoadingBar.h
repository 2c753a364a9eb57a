#pragma once
// Both loading bars show their progress the same way: the image's fill and "37%".
#include "platform/object/Component.h"
#include "platform/ui/Image.h"
#include "store/flow/TextRef.h"

namespace store {

void ShowLoadingProgress(const engine::Ref<engine::Image>& image, const TextRef& percentage,
                         float fill, const engine::Component& owner);

} // namespace store
