#pragma once
// StoreItemDisplayParameter: the record a store package card is drawn from: its texts (title,
// subtitle, description, detail, the limit and end-date line, the alert of a blocked card), its
// price in game currency with the original price crossed out, its image id, its sort key and its
// visibility by the display rule (StoreUtils::CheckProductDisplayCondition). Built by
// StoreUtils::ConvertToStoreItemDisplayBulk each time a store page fills its list.
#include <cstdint>
#include <string>

#include "base/date_time.hpp"
#include "protocol/item_enums.hpp"
#include "data/records/shop_records.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class StoreItemDisplayParameter {
 public:
  static constexpr std::string_view PackSubtitleFormat = "{0}_subtitle";
  static constexpr std::string_view PackTitleFormat = "{0}_title";
  static constexpr std::int32_t DefaultOrder = 999;
  // availablePurchase of a package without a limit.
  static constexpr std::int32_t Unlimited = 999;

  std::string productId;
  std::string shopId;
  std::string title;
  std::string subtitle;
  std::string description;
  std::string purchaseDetail;  // "" when the package has no detail text
  std::string limitPurchase;   // the limit and end-date line; "" hides the label
  std::int32_t availablePurchase = -1;  // purchases left in the period; 999 unlimited; -1 before SetAvailability
  std::string tagText;
  std::string amountText;  // the amount of the single reward
  std::string alertMessage;
  std::string masterItemId;  // the single reward's item id, else ""
  std::string price;          // digits only
  std::string originalPrice;  // "" when no original price is shown
  std::string currencyIcon;   // the icon's name: the currency's member name ("currency02")
  CurrencyType currency = CurrencyType::currency00;
  std::string packageImage;
  std::int32_t order = DefaultOrder;
  eStorePackageVisibility visibility = eStorePackageVisibility::None;
  lv::DateTimeOffset startAt;
  bool isStoreProduct = false;
  bool allowMultiplePurchase = false;
  std::int32_t priceDynamicFontSize = 0;
  RectAnchors priceDynamicRectPivot{};

  StoreItemDisplayParameter() = default;
  // An in-game product's card: its texts and its price; an order below 1 becomes DefaultOrder.
  StoreItemDisplayParameter(std::string productId, std::int32_t order, std::string shopId, std::string imageId,
                            lv::DateTimeOffset startAt);

  // The visibility, the alert of a blocked card, the purchases left (999 without a limit) and the
  // limit and end-date line.
  void SetAvailability(eStorePackageVisibility visibility, eStorePackageLimitBy limitBy, std::int32_t limitPurchase,
                       std::int32_t availablePurchase, bool allowMultiplePurchase, const lv::DateTimeOffset& endSale);
};

}  // namespace Lumaville
