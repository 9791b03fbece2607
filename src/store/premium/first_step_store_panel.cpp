/*
 * Walks the product list in its own order and asks StoreUtils about the products of this shop
 * until one is to be shown. Nothing is cached, so an answer holds only for the moment of the call.
 */
#include "store/premium/first_step_store_panel.hpp"

#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "store/premium/store_utils.hpp"

namespace Lumaville {

std::optional<std::string> FirstStepStorePanel::CurrentStep() {
  const auto& products = GameDatabase::Instance().StorePurchaseContainer().MoonShopPackDict();
  // Without a product list there is no step to offer, the same answer as for a finished chain.
  if (!products) return std::nullopt;
  for (const auto& [productId, product] : *products) {
    if (product.shopId != kShopId) continue;
    eStorePackageLimitBy limitBy{};
    std::int32_t limitPurchase = 0;
    std::int32_t availablePurchase = 0;
    if (StoreUtils::CheckProductDisplayCondition(productId, limitBy, limitPurchase, availablePurchase) ==
        eStorePackageVisibility::Show) {
      return productId;
    }
  }
  return std::nullopt;
}

bool FirstStepStorePanel::CheckStepAvailable(std::string_view productId) {
  const std::optional<std::string> current = CurrentStep();
  return current && !productId.empty() && *current == productId;
}

}  // namespace Lumaville
