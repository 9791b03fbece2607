#include "data/item_instance.hpp"

#include <algorithm>
#include <limits>

#include "core/time_utils.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"

namespace Lumaville {

std::shared_ptr<const ::Lumaville::RawItemData> ItemInstance::RawItemData() const {
  if (rawItemData) return rawItemData;
  const ItemDataContainer& container = GameDatabase::Instance().ItemDataContainer();
  rawItemData = container.GetItemDataByItemId(ItemId);
  if (!rawItemData) {
    const std::string_view id(ItemId);
    const std::string_view prefix = id.substr(0, id.find('_'));
    if (!prefix.empty()) rawItemData = container.GetItemDataByItemId(ItemUtils::ConvertToNewItemId(prefix));
  }
  return rawItemData;
}

const ::Lumaville::CategoryData* ItemInstance::CategoryData() const {
  const auto raw = RawItemData();
  return raw ? &raw->CategoryData() : nullptr;
}

bool ItemInstance::IsAvailable() const { return IsAvailable(TimeUtils::Now()); }

ItemInstance& ItemInstance::operator+=(const ItemInstance& other) {
  const std::int64_t sum = static_cast<std::int64_t>(amount) + other.amount;
  amount = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
  rentEndAt = other.rentEndAt;
  return *this;
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::ItemInstance)
