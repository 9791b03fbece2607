/*
 * Fills one store card in two stages. The constructor takes what follows from the product id
 * alone: localized texts, the single reward's amount and item id, the price and a higher original
 * price. SetAvailability then adds what the display rule found for this player, so a card that has
 * only been constructed still has visibility None and availablePurchase -1.
 */
#include "store/premium/store_item_display_parameter.hpp"

#include <utility>

#include "base/format.hpp"
#include "core/extensions.hpp"
#include "localization/localization_system.hpp"
#include "player/wallet.hpp"
#include "store/premium/store_manager.hpp"
#include "store/premium/store_utils.hpp"
#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "store/store_town.hpp"

namespace Lumaville {

StoreItemDisplayParameter::StoreItemDisplayParameter(std::string productId_, std::int32_t order_, std::string shopId_,
                                                     std::string imageId, lv::DateTimeOffset startAt_)
    : productId(std::move(productId_)),
      shopId(std::move(shopId_)),
      packageImage(std::move(imageId)),
      order(order_ < 1 ? DefaultOrder : order_),
      startAt(startAt_) {
  const std::string subtitleText = LocalizationSystem::GetStoreItemName(lv::Format(PackSubtitleFormat, productId));
  subtitle = subtitleText;
  purchaseDetail = LocalizationSystem::GetStoreItemDetail(productId);
  title = StoreUtils::GetProductItemName(productId, amountText, masterItemId);
  description = LocalizationSystem::GetStoreItemDescription(productId);
  std::int64_t cost = 0;
  // On false, currency is currency00, and price, currencyIcon and originalPrice stay empty.
  if (StoreManager::TryGetInGameProductCost(productId, currency, cost)) {
    price = std::to_string(cost);
    tagText.clear();
    currencyIcon = Wallet::CurrencyName(currency);
    const PackageDynamicDisplayData* shown =
        StoreTown::Database().StorePurchaseContainer().GetDynamicDisplayData(productId);
    if (shown != nullptr && shown->showDiscount) {
      const std::int64_t original = StoreUtils::GetOriginalPricePack(productId, Wallet::CurrencyName(currency));
      // Only a sum above the cost is shown: rewards worth 450 in a pack sold for 300 qualify,
      // while a sum of 300 or 0 leaves the text empty.
      if (original > cost) originalPrice = LongExtension::ToCurrencyFormat(original);
    }
  }
}

void StoreItemDisplayParameter::SetAvailability(eStorePackageVisibility visibility_, eStorePackageLimitBy limitBy,
                                                std::int32_t limitPurchase_, std::int32_t availablePurchase_,
                                                bool allowMultiplePurchase_, const lv::DateTimeOffset& endSale) {
  visibility = visibility_;
  alertMessage = StoreUtils::GetAlertText(visibility_, limitBy);
  allowMultiplePurchase = allowMultiplePurchase_;
  // The || binds tighter than the ?:, so either sign of no limit gives 999; a daily limit of 5
  // with 3 left gives 3.
  availablePurchase = limitPurchase_ == -1 || limitBy == eStorePackageLimitBy::None ? Unlimited : availablePurchase_;
  // Takes the raw count, not the 999 stored above; CheckProductDisplayCondition gives 0 for a
  // limit of -1, which drops the purchases part.
  limitPurchase = StoreUtils::GetLimitPurchaseText(availablePurchase_, limitPurchase_, limitBy, endSale);
}

}  // namespace Lumaville
