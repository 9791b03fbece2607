#pragma once
// ShopPriceSource: the unit price of an item in a shop with the player's discount applied, as the
// item tiles show it (BaseUsableItemButton::GetCurrencyIdAndPrice). The discount rule belongs to the
// work folder, above the UI framework: the composition root fills this with it. Without a source
// (or for an item the shop does not list) a tile shows the master buy price. Main thread.
#include <cstdint>
#include <functional>
#include <string>

#include "protocol/item_enums.hpp"

namespace Lumaville {

class SlotList;

class ShopPriceSource {
 public:
  ShopPriceSource() = delete;

  // (shop id, item id, out currency) -> unit price; the currency is currency00 when the shop does
  // not list the item.
  using Source = std::function<std::int64_t(const std::string& shopId, const std::string& itemId, CurrencyType& currency)>;

  // Empty restores the default.
  static void Set(Source source);
  static bool IsSet();
  // The source's price of the item in the shop; none (false) without a source or when the shop
  // does not list it.
  static bool TryGetPrice(const std::string& shopId, const std::string& itemId, std::int64_t& price);
  // Its entry in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);
};

}  // namespace Lumaville
