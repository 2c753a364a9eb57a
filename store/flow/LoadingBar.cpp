/*
 * Writes one progress value to the image and the text: 0.374 fills 37.4 percent and reads "37%".
 */
#include "store/flow/LoadingBar.h"

#include <string>

#include "platform/core/Mathf.h"

namespace store {

void ShowLoadingProgress(const engine::Ref<engine::Image>& image, const TextRef& percentage,
                         float fill, const engine::Component& owner) {
    if (image) image->SetFillAmount(fill);
    SetText(percentage, std::to_string(engine::Mathf::RoundToInt(fill * 100.0f)) + "%", owner);
}

} // namespace store
