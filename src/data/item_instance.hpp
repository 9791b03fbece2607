#pragma once
// ItemInstance: one owned item as the server sends it (the values of the player's, reward sets' and
// clubs' item maps), with its master record looked up once and cached.
#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

struct RawItemData;
struct CategoryData;

struct ItemInstance {
  // The item id: not serialised, set from the map key when an inventory is built.
  std::string ItemId;
  // Cache of the master record (not serialised); filled by RawItemData().
  mutable std::shared_ptr<const ::Lumaville::RawItemData> rawItemData;

  std::int32_t amount = 0;          // 0 for an item held only by rent
  lv::DateTimeOffset rentEndAt;     // the empty date when not rented
  std::int32_t rentSeconds = 0;     // rent duration in seconds
  bool isSkillItem = false;         // granted by a career skill (set locally)
  bool isFavorite = false;
  bool isLocked = false;            // refused by the availability and removal checks

  ItemInstance() = default;
  explicit ItemInstance(std::string itemId) : ItemId(std::move(itemId)) {}

  // The master record: the cached one; else the item data container's record of ItemId; else the
  // record of the id's part before the first "_" in the new item-id form ("abc00001__"). The
  // result (none included) is cached. Absent when no game database is loaded.
  std::shared_ptr<const ::Lumaville::RawItemData> RawItemData() const;
  // The category record of the master record; absent without a master record.
  const ::Lumaville::CategoryData* CategoryData() const;

  // Available: at least one owned, or a rent that ends later than `now`.
  bool IsAvailable(const lv::DateTimeOffset& now) const { return amount >= 1 || rentEndAt > now; }
  // The same on the server clock (TimeUtils::Now).
  bool IsAvailable() const;

  // The addition of two instances: adds other's amount to this one's, takes other's rent end, and
  // gives this instance itself (it is changed).
  // The amount saturates at the limits of its width rather than wrapping.
  ItemInstance& operator+=(const ItemInstance& other);
};
LV_JSON_STRUCT(ItemInstance, (), (amount, rentEndAt, rentSeconds, isSkillItem, isFavorite, isLocked))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ItemInstance)
