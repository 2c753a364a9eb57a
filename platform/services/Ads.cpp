/*
 * Holds a bare pointer to the chosen provider and falls back to an offline one built on first use.
 */
#include "platform/services/Ads.h"

#include "platform/services/ServicesSystem.h"

namespace engine {
namespace {
AdsProvider* g_provider = nullptr;
} // namespace

OfflineAdsProvider& Ads::Offline() {
    static OfflineAdsProvider offline;
    return offline;
}

AdsProvider& Ads::Current() {
    return g_provider ? *g_provider : Offline();
}

void Ads::SetProvider(AdsProvider* provider) {
    g_provider = provider;
}

void Ads::Update() {
    AdsProvider& current = g_provider ? *g_provider : Offline();
    current.Update();
    // The address check keeps an offline provider that is itself current from updating twice a
    // frame.
    if (&current != &Offline()) Offline().Update();
}

} // namespace engine
