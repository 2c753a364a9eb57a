/*
 * Fills rb in Awake with the Rigidbody found on its own object.
 */
#include "store/hands/PickableItem.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(PickableItem) { t.Field("rb", &PickableItem::rb); }

void PickableItem::Awake() { rb = GetComponent<engine::Rigidbody>(); }

} // namespace store
