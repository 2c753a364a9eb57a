#include "store/flow/MusicBoxPurchase.h"

#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(MusicBoxPurchase) {
    t.Field("musicBox", &MusicBoxPurchase::musicBox);
    t.Field("buyButton", &MusicBoxPurchase::buyButton);
    t.Field("musicBoxPrice", &MusicBoxPurchase::musicBoxPrice);
    t.Method("BuyMusicBox", &MusicBoxPurchase::BuyMusicBox);
}

// Too few coins: the panel stays until a purchase succeeds; the scene must give one.
MusicBoxPurchase::MusicBoxPurchase()
    : OneTimePurchase({MusicBoxKey, "Music Box purchased successfully!", false, true}) {}

void MusicBoxPurchase::BuyMusicBox() { Purchase(); }

} // namespace store
