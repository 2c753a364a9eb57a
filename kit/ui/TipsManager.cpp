/*
 * Draws tip indices at random and writes the chosen tip to a text, once on enabling and then
 * through a repeating call to ChangeTip. Drawn indices collect in a cache that is emptied when it
 * is as large as the tip list.
 */
#include "kit/ui/TipsManager.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(TipsManager) {
    t.Field("Tips", &TipsManager::Tips);
    t.Field("TipsText", &TipsManager::TipsText);
    t.Field("TipPrefix", &TipsManager::TipPrefix);
    t.Field("TipTime", &TipsManager::TipTime);
    t.Method("ChangeTip", &TipsManager::ChangeTip);
    t.Method("ResetInvoke", &TipsManager::ResetInvoke);
}

void TipsManager::OnEnable() { ResetInvoke(); }

void TipsManager::ResetInvoke() {
    // Cancelling first keeps a second enable or reset from stacking another repeating call on one
    // still running.
    CancelInvoke("ChangeTip");
    ChangeTip();
    if (TipTime > 0) InvokeRepeating("ChangeTip", TipTime, TipTime);
}

void TipsManager::Update() {
    if (TipsText && !TipsText->gameObject().activeInHierarchy()) CancelInvoke("ChangeTip");
}

void TipsManager::ChangeTip() {
    if (!TipsText || Tips.empty()) return;
    const std::string& tip = Tips[static_cast<size_t>(GetTipNumber())];
    TipsText->text = TipPrefix.empty() ? tip : TipPrefix + ": " + tip;
}

int TipsManager::GetTipNumber() {
    // With three tips and three cached indices, this call empties the cache and returns 0; the
    // next call draws again.
    if (tipsCache.size() >= Tips.size()) {
        tipsCache.clear();
        return 0;
    }
    const int n = engine::Random::Range(0, static_cast<int>(Tips.size()));
    if (std::find(tipsCache.begin(), tipsCache.end(), n) != tipsCache.end()) return 0;
    tipsCache.push_back(n);
    return n;
}

} // namespace Corvane
