/*
 * Keeps one replaceable price function for the whole process and turns its out-currency into a
 * found or not found answer for the tiles.
 */
#include "ui/items/shop_price_source.hpp"

#include <utility>

#include "core/slot_list.hpp"

namespace Lumaville {

namespace {

// A local static is built on first use, so Set works however early it is called.
ShopPriceSource::Source& TileShopPrices() {
  static ShopPriceSource::Source source;
  return source;
}

}  // namespace

void ShopPriceSource::Set(Source source) { TileShopPrices() = std::move(source); }

bool ShopPriceSource::IsSet() { return static_cast<bool>(TileShopPrices()); }

bool ShopPriceSource::TryGetPrice(const std::string& shopId, const std::string& itemId, std::int64_t& price) {
  const Source& source = TileShopPrices();
  if (!source) return false;
  // Starting at currency00 means a source that leaves the currency untouched counts as not listing
  // the item. `price` is written only on success, so the caller's fallback value survives a false
  // result.
  CurrencyType currency = CurrencyType::currency00;
  const std::int64_t unit = source(shopId, itemId, currency);
  if (currency == CurrencyType::currency00) return false;
  price = unit;
  return true;
}

void ShopPriceSource::AddSlots(SlotList& list) {
  list.Add("`ShopPriceSource` item tiles' shop prices", "ui", "`ShopPriceSource::Set(... EffectValue::GetFinalPriceDiscountApplied ...);`",
           [] { return IsSet(); }, [] { Set(nullptr); });
}

}  // namespace Lumaville
