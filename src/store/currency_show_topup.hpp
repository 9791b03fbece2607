#pragma once
// CurrencyShowTopup: the top-up of the currency counters of the item display strips. A moon
// counter's top-up opens the premium store on its Refill page, as the top-up mode says; the other
// currencies have none. Main thread.
#include <functional>

#include "protocol/item_enums.hpp"
#include "data/records/shop_records.hpp"
#include "store/show_currency.hpp"

namespace Lumaville {

class CurrencyShowTopup {
 public:
  CurrencyShowTopup() = delete;

  // The store page a top-up opens.
  static constexpr Store::ShopPanelType ShopType = Store::ShopPanelType::Refill;

  // currency02 (moon): MoonTopup; any other currency nothing.
  static void Show(CurrencyType currency, Store::TopupMode mode, std::function<void()> onTopupPanelClosed);
  // Opens node InAppPurchaseStore on the Refill page: Replace over the open panels (not
  // additively, they are hidden while the store is on top), Close in place of the current node,
  // Additive beside them; None opens nothing. The store's close calls onTopupPanelClosed.
  static void MoonTopup(Store::TopupMode mode, std::function<void()> onTopupPanelClosed);
};

}  // namespace Lumaville
