/*
 * Moves items from a carried pack to rack positions and from the rack to customers, mirroring each
 * change in the preferences store. Start frees every position, then takes back the ones marked
 * stored. Trigger entries choose the current pack and snapshot its items; each button press turns
 * one of them into a clone on the first free position, and a customer's entry removes one clone
 * and frees its position. The free list, the per-position clones and the count describe the same
 * rack, so a step that alters one must alter the others. The table from params() selects the
 * variations between shelves.
 */
#include "store/shelves/ShelfStock.h"

#include <algorithm>
#include <limits>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::GameObject;
using engine::Log;
using engine::PreferencesStore;
using engine::Quaternion;
using engine::Vector3;

// No fields of its own: each product shelf names the shared storage in its registration.
CORNER_REGISTER(ShelfStock) {}

namespace {

// Destroyed objects can linger until the end of the frame, so a non-null reference is not enough:
// without the pending check, two customers in one frame could take the same item.
bool Alive(const engine::Ref<GameObject>& ref) { return ref && !ref->pendingDestroy(); }

} // namespace

// Saving, loading and clearing all build their keys here, so a different format would orphan the
// racks already stored. With prefix "ApplePrefab", field "PosX" and index 3 the key is
// "ApplePrefabPosX_3".
std::string ShelfStock::Key(const char* field, int index) const {
    return std::string(params().keyPrefix) + field + "_" + std::to_string(index);
}

std::string ShelfStock::Who() const { return gameObject().name() + ": " + GetType().name; }

// Initialize must come first: loading loops over the slots it sizes and removes indices from the
// free list it fills.
void ShelfStock::Start() {
    Initialize();
    LoadPrefabs();
}

// Four positions give four empty slots and the free list 0, 1, 2, 3.
void ShelfStock::Initialize() {
    prefabCount = 0;
    const int n = static_cast<int>(prefabPositions.size());
    instantiatedPrefabs.assign(static_cast<size_t>(n), {});
    availablePositions.clear();
    for (int i = 0; i < n; ++i)
        availablePositions.push_back(i);
}

// The loop is bounded by the present rack, so records stored for positions beyond its end are left
// unread.
void ShelfStock::LoadPrefabs() {
    const ShelfParams& p = params();
    PreferencesStore& prefs = PreferencesStore::Current();
    if (p.countKey) prefabCount = prefs.GetInt(p.countKey, 0);
    bool warnedTemplate = false;
    for (int i = 0; i < static_cast<int>(instantiatedPrefabs.size()); ++i) {
        if (prefs.GetInt(Key("Active", i), 0) != 1) continue;
        // Without a template the stored item cannot be shown; its position stays taken so that
        // nothing overwrites what is stored there.
        if (!prefab) {
            if (!warnedTemplate) Log::Error(Who() + ": no item template; stored items not shown");
            warnedTemplate = true;
            std::erase(availablePositions, i);
            continue;
        }
        Vector3 position{prefs.GetFloat(Key("PosX", i), 0), prefs.GetFloat(Key("PosY", i), 0),
                         prefs.GetFloat(Key("PosZ", i), 0)};
        Quaternion rotation = Quaternion::identity();
        if (p.rotation == ShelfRotation::Euler) {
            rotation = Quaternion::Euler(prefs.GetFloat(Key("RotX", i), 0),
                                         prefs.GetFloat(Key("RotY", i), 0),
                                         prefs.GetFloat(Key("RotZ", i), 0));
        } else if (p.rotation == ShelfRotation::Quaternion) {
            // A damaged or zero quaternion must not skew the item: it reads as identity.
            rotation = Quaternion::Normalize(
                Quaternion(prefs.GetFloat(Key("RotX", i), 0), prefs.GetFloat(Key("RotY", i), 0),
                           prefs.GetFloat(Key("RotZ", i), 0), prefs.GetFloat(Key("RotW", i), 0)));
        }
        GameObject* clone = engine::Instantiate(*prefab, position, rotation);
        clone->SetActive(true);
        if (p.loadingLine) Log::Info(engine::Format(p.loadingLine, position, rotation));
        instantiatedPrefabs[static_cast<size_t>(i)] = clone;
        std::erase(availablePositions, i);
        if (!p.countKey) ++prefabCount;
    }
    // A stored count is only a cache of the occupied positions: one that disagrees (a
    // hand-edited file, say) would sell phantom stock or never sell what stands there.
    if (p.countKey) {
        // Slots minus free positions gives the occupied ones: with 6 slots and 4 free, 2 are
        // occupied, so a stored count of 5 becomes 2. The correction stays in memory until the
        // next placement or sale writes the count.
        const int occupied = static_cast<int>(instantiatedPrefabs.size() - availablePositions.size());
        if (prefabCount != occupied) {
            Log::Warning(Who() + ": stored \"" + p.countKey + "\" " + std::to_string(prefabCount) +
                         " does not match the " + std::to_string(occupied) +
                         " occupied rack positions; counting " + std::to_string(occupied));
            prefabCount = occupied;
        }
    }
    if (p.perFrameButton) SetButtonActive(false);
}

// The tag checks are independent. The customer is served before any pack is looked at, and an item
// entering on its own is just logged.
void ShelfStock::OnTriggerEnter(engine::Collider& other) {
    GameObject& body = other.gameObject();
    const ShelfParams& p = params();
    if (body.CompareTag("Customer") && prefabCount > 0) HandleCustomer();
    if (body.CompareTag(p.packTag)) HandleDetection(body);
    if (body.CompareTag(p.itemTag) && p.itemEnteredLine)
        Log::Info(engine::Format(p.itemEnteredLine, prefabCount));
}

void ShelfStock::OnTriggerExit(engine::Collider& other) { HandleExit(other.gameObject()); }

// The newest pack to enter becomes the current one, even if another is half unpacked; the earlier
// one stays in packsInside and can be picked up again later. PlacePrefab also calls this to move
// on to a waiting pack.
void ShelfStock::HandleDetection(GameObject& pack) {
    const ShelfParams& p = params();
    if (!pack.CompareTag(p.packTag)) return;
    currentPack = &pack;
    std::erase_if(packsInside, [&](const engine::Ref<GameObject>& g) { return !Alive(g); });
    // A pack can be detected again while already listed, so it is added once and keeps its
    // original place in the queue.
    if (std::find(packsInside.begin(), packsInside.end(), engine::Ref<GameObject>(&pack)) ==
        packsInside.end())
        packsInside.emplace_back(&pack);
    packItems = ItemsIn(pack, p.itemTag);
    // The list holds only the items still in the pack, so placing starts again at its first
    // entry; an index kept from an earlier visit would point past the end and place nothing.
    packIndex = 0;
    if (p.detectedLine) Log::Info(p.detectedLine);
    if (p.perFrameButton)
        packInTrigger = true;
    else
        SetButtonActive(true);
}

void ShelfStock::HandleCustomer() {
    if (prefabCount > 0) DestroyNextPrefab();
}

// Shelves without the per-frame button keep currentPack and its items here and just hide the
// button; the next detection replaces both.
void ShelfStock::HandleExit(GameObject& body) {
    const ShelfParams& p = params();
    if (!body.CompareTag(p.packTag) && !body.CompareTag(p.itemTag)) return;
    std::erase_if(packsInside,
                  [&](const engine::Ref<GameObject>& g) { return !Alive(g) || g.get() == &body; });
    if (p.perFrameButton) {
        packInTrigger = false;
        currentPack.Reset();
        packItems.clear();
    } else {
        SetButtonActive(false);
    }
    if (p.exitLine) Log::Info(p.exitLine);
}

// Checking the pack as well as the flag hides the button when the pack is destroyed inside the
// volume without an exit event.
void ShelfStock::UpdateButtonFromTrigger() { SetButtonActive(packInTrigger && Alive(currentPack)); }

void ShelfStock::OnPlaceButtonPressed() { PlacePrefab(); }

// Every check that can refuse the press comes before the first change, so a refused press leaves
// the pack, the rack and the store as they were.
void ShelfStock::PlacePrefab() {
    const ShelfParams& p = params();
    if (!Alive(currentPack) || packItems.empty()) return;
    if (availablePositions.empty()) {
        if (p.rackFullWarning) Log::Warning(p.rackFullWarning);
        ShowNotification("All positions are occupied");
        return;
    }
    if (packIndex < 0 || packIndex >= static_cast<int>(packItems.size())) return;
    // After the last item, packIndex is back at 0 while packItems still refers to used items; the
    // Alive test makes a further press do nothing.
    engine::Ref<GameObject> item = packItems[static_cast<size_t>(packIndex)];
    if (!Alive(item) || !item->CompareTag(p.itemTag)) return;
    if (!prefab) {
        Log::Error(Who() + ": no item template to place");
        return;
    }
    // A position leaves the free list only when an item really goes there.
    const int position = availablePositions.front();
    engine::Transform* spot = position < static_cast<int>(prefabPositions.size())
                                  ? prefabPositions[static_cast<size_t>(position)].get()
                                  : nullptr;
    if (!spot) {
        Log::Warning(Who() + ": rack position " + std::to_string(position) + " is not set");
        return;
    }
    availablePositions.erase(availablePositions.begin());

    if (p.destroyingLine) Log::Info("Destroying " + item->name());
    // This must precede the PackItemTaken message below, whose count leaves out items pending
    // destruction: the first press on a pack of 4 reports 3.
    engine::Destroy(item.get());
    const Vector3 at = spot->position();
    const Quaternion rotation =
        p.rotation == ShelfRotation::None ? Quaternion::identity() : spot->rotation();
    GameObject* clone = engine::Instantiate(*prefab, at, rotation);
    clone->SetActive(true);
    if (p.instantiatedLine) Log::Info(engine::Format(p.instantiatedLine, at, rotation));
    instantiatedPrefabs[static_cast<size_t>(position)] = clone;
    // The count goes up before the save because SavePrefabState writes it for shelves that have a
    // count key.
    ++prefabCount;
    SavePrefabState(position, at, rotation);
    // The pack's delivery record follows what is left in it, in the same frame as the rack.
    currentPack->SendMessage("PackItemTaken",
                             static_cast<int>(ItemsIn(*currentPack, p.itemTag).size()));

    // With 3 items the index runs 0, 1, 2; the third press brings it to 3, which wraps to 0 and
    // ends the pack. The button is hidden before the next pack is detected, since that detection
    // may show it again.
    if (++packIndex >= static_cast<int>(packItems.size())) {
        packIndex = 0;
        if (p.hideButtonAfterLastItem) SetButtonActive(false);
        // Another pack still in the volume is next: it entered while this one was current, so
        // no enter of its own will come.
        if (GameObject* next = NextPackInside()) HandleDetection(*next);
    }
}

// Searches in order of detection. Empty packs are passed over, as making one current would offer a
// button with nothing to place.
GameObject* ShelfStock::NextPackInside() const {
    for (const auto& pack : packsInside)
        if (Alive(pack) && pack != currentPack && !ItemsIn(*pack, params().itemTag).empty())
            return pack.get();
    return nullptr;
}

std::vector<engine::Ref<GameObject>> ShelfStock::ItemsIn(GameObject& pack, const char* itemTag) {
    std::vector<engine::Ref<GameObject>> items;
    engine::World::VisitTree(pack, false, [&](GameObject& go) {
        if (&go != &pack && go.CompareTag(itemTag) && !go.pendingDestroy()) items.emplace_back(&go);
    });
    return items;
}

// Stores the actual pose, so a restart restores the item from these values and not from the rack's
// transform. The rotation format must match the one LoadPrefabs reads.
void ShelfStock::SavePrefabState(int index, const Vector3& position, const Quaternion& rotation) {
    const ShelfParams& p = params();
    PreferencesStore& prefs = PreferencesStore::Current();
    prefs.SetInt(Key("Active", index), 1);
    prefs.SetFloat(Key("PosX", index), position.x);
    prefs.SetFloat(Key("PosY", index), position.y);
    prefs.SetFloat(Key("PosZ", index), position.z);
    const Vector3 euler = rotation.eulerAngles();
    if (p.rotation == ShelfRotation::Euler) {
        prefs.SetFloat(Key("RotX", index), euler.x);
        prefs.SetFloat(Key("RotY", index), euler.y);
        prefs.SetFloat(Key("RotZ", index), euler.z);
    } else if (p.rotation == ShelfRotation::Quaternion) {
        prefs.SetFloat(Key("RotX", index), rotation.x);
        prefs.SetFloat(Key("RotY", index), rotation.y);
        prefs.SetFloat(Key("RotZ", index), rotation.z);
        prefs.SetFloat(Key("RotW", index), rotation.w);
    }
    if (p.countKey) prefs.SetInt(p.countKey, prefabCount);
    prefs.Save();
    if (p.savedLine) {
        if (p.rotation == ShelfRotation::Quaternion)
            Log::Info(engine::Format(p.savedLine, index, position, rotation));
        else
            Log::Info(engine::Format(p.savedLine, index, position, euler));
    }
}

void ShelfStock::DestroyNextPrefab() {
    const ShelfParams& p = params();
    if (p.customerSteps) Log::Info("bc1");
    // Customers take from the lowest occupied index, whatever order the items were placed in.
    auto it = std::find_if(instantiatedPrefabs.begin(), instantiatedPrefabs.end(),
                           [](const engine::Ref<GameObject>& r) { return Alive(r); });
    // A stored count may claim more items than stand on the rack: then nothing is taken and
    // nothing is written.
    if (it == instantiatedPrefabs.end()) return;
    const int index = static_cast<int>(it - instantiatedPrefabs.begin());
    if (p.customerSteps) Log::Info("bc2");
    engine::Destroy(it->get());
    ClearSavedDataForIndex(index);
    // The items customers took, in the same frame (and so the same commit) as the rack.
    RecordSold();
    it->Reset();
    --prefabCount;
    // The freed index joins the back of the list, and a duplicate would put two items on one spot.
    // If 3 is free and 0 is sold, the list becomes 3, 0, so 3 is filled first; a restart rebuilds
    // it in ascending order.
    if (std::find(availablePositions.begin(), availablePositions.end(), index) ==
        availablePositions.end())
        availablePositions.push_back(index);
    if (p.countKey) {
        PreferencesStore::Current().SetInt(p.countKey, prefabCount);
        PreferencesStore::Current().Save();
    }
    if (p.destroyedLine) Log::Info(engine::Format(p.destroyedLine, index));
}

std::string ShelfStock::SoldKey() const { return std::string(params().keyPrefix) + "Sold"; }

void ShelfStock::RecordSold() {
    PreferencesStore& prefs = PreferencesStore::Current();
    const std::string key = SoldKey();
    // A negative stored total counts as 0, so -4 becomes 1 after this sale. At the largest int the
    // total stays put, since adding one would overflow.
    const int sold = std::max(prefs.GetInt(key, 0), 0);
    prefs.SetInt(key, sold < std::numeric_limits<int>::max() ? sold + 1 : sold);
    prefs.Save();
}

// Must cover every per-position key SavePrefabState writes. With "Active" gone, loading reads 0
// and treats the position as free; the count and the live clone are the caller's to update.
void ShelfStock::ClearSavedDataForIndex(int index) {
    PreferencesStore& prefs = PreferencesStore::Current();
    for (const char* field : {"Active", "PosX", "PosY", "PosZ"})
        prefs.DeleteKey(Key(field, index));
    if (params().rotation != ShelfRotation::None)
        for (const char* field : {"RotX", "RotY", "RotZ"})
            prefs.DeleteKey(Key(field, index));
    if (params().rotation == ShelfRotation::Quaternion) prefs.DeleteKey(Key("RotW", index));
    prefs.Save();
}

// The clear is scheduled by name, so each shelf must register a method under its clearMethod
// string. Without a text, nothing is scheduled.
void ShelfStock::ShowNotification(const std::string& message) {
    if (!notificationText) {
        if (params().errorWhenTextMissing)
            Log::Error("NotificationText is not assigned in the Inspector.");
        return;
    }
    SetText(notificationText, message, *this);
    // Each message schedules its own clear; a later one does not cancel an earlier one.
    Invoke(params().clearMethod, 2.0f);
}

void ShelfStock::ClearNotification() { SetText(notificationText, "", *this); }

void ShelfStock::SetButtonActive(bool active) {
    if (placeButton) placeButton->gameObject().SetActive(active);
}

} // namespace store
