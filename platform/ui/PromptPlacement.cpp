/*
 * Lowers a prompt just enough to keep it under the canvas's middle and under the objects in
 * clearOf. Awake stores the scene's y once, and LateUpdate works out each frame's y from that
 * stored value, not from the current one, so the prompt returns when there is room. ScreenBottomOf
 * supplies the limit set by the objects, projecting their renderers' bounds through the main
 * camera.
 */
#include "platform/ui/PromptPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

CORNER_REGISTER(PromptPlacement) {
    t.Field("clearOf", &PromptPlacement::clearOf);
    t.Field("gap", &PromptPlacement::gap);
    t.Field("lowest", &PromptPlacement::lowest);
}

// Must run before the first LateUpdate, which overwrites the y read here.
void PromptPlacement::Awake() { home_ = RectTransform::Of(gameObject()).anchoredPosition.y; }

// The lowest screen point of what the prompt is offered for, in canvas units; false when none
// of it is in front of the camera.
bool PromptPlacement::ScreenBottomOf(float& bottom) const {
    Camera* camera = Camera::main();
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!camera || !canvas) return false;
    const float scale = canvas->rootCanvas()->scaleFactor();
    if (!(scale > 0)) return false;
    bool any = false;
    float lowestPixel = 0;
    for (const auto& thing : clearOf) {
        if (!thing || !thing->activeInHierarchy()) continue;
        for (Renderer* r : thing->GetComponentsInChildren<Renderer>()) {
            if (!r->enabled()) continue;
            const Bounds b = r->bounds();
            const Vector3 lo = b.min(), hi = b.max();
            float low = std::numeric_limits<float>::infinity();
            bool inFront = false, behind = false;
            // The three bits of the index pick low or high on x, y and z: corner 5 (binary 101) is
            // hi.x, lo.y, hi.z.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 p(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                corner & 4 ? hi.z : lo.z);
                const Vector3 s = camera->WorldToScreenPoint(p);
                if (s.z > 0) {
                    inFront = true;
                    low = std::min(low, s.y);
                } else {
                    behind = true;
                }
            }
            if (!inFront) continue;
            // Reaching behind the camera, it runs past the screen's edges.
            if (behind) low = -std::numeric_limits<float>::infinity();
            lowestPixel = any ? std::min(lowestPixel, low) : low;
            any = true;
        }
    }
    if (!any) return false;
    bottom = (lowestPixel - camera->pixelRect().y) / scale;
    return true;
}

void PromptPlacement::LateUpdate() {
    RectTransform& rt = RectTransform::Of(gameObject());
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas) return;
    const float height = rt.rect().height;
    // The crosshair sits in the middle of the canvas.
    float top = canvas->rootCanvas()->size().y / 2 - gap;
    if (float bottom = 0; ScreenBottomOf(bottom)) top = std::min(top, bottom - gap);
    // On a canvas 600 high with gap 12, top is 288. A box that ends at 90 lowers top to 78, so a
    // prompt 40 high with home 100 goes to 38.
    float y = std::min(home_, top - height);
    // A box that reaches behind the camera makes y infinite, which must not get into the
    // transform.
    if (!std::isfinite(y)) y = lowest;
    rt.anchoredPosition.y = std::max(lowest, y);
}

} // namespace engine
