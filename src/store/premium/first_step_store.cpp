#include "store/premium/first_step_store.hpp"

#include <algorithm>

#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"
#include "engine/debug.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/premium/shop_stores.hpp"

namespace Lumaville::Store {

bool FirstStepStorePanel::CheckProgress(std::string& bannerId, std::string& productId) {
  bannerId.clear();
  productId.clear();
  FirstStepStorePanel& self = Instance();
  const std::vector<const StoreProductRawData*>* products = nullptr;
  const bool listed = GameDatabase::Instance().StorePurchaseContainer().GetIapProductsByShopId(ShopId, products) && !products->empty();
  // The chain holds rows of the store's data: data loaded again since it was built builds it again
  // (its rows are compared, never read, until they are found among the rows loaded now).
  if (self.isInitialized_ && (!listed || std::any_of(self.validProducts_.begin(), self.validProducts_.end(), [products](const StoreProductRawData* kept) {
        return std::find(products->begin(), products->end(), kept) == products->end();
      }))) {
    self.isInitialized_ = false;
  }
  if (!self.isInitialized_) {
    self.validProducts_.clear();
    if (!listed) return false;
    const bool female = PlayerData::Info() == Gender::female;
    for (std::string_view packId : female ? productStepFemale : productStepMale) {
      for (const StoreProductRawData* product : *products) {
        if (product->package.packId != packId) continue;
        if (product->package.enabled && BaseShopStore::IsProductAvailable(product->package)) self.validProducts_.push_back(product);
        break;
      }
    }
    self.isInitialized_ = true;
  }
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  const auto& limits = counts ? counts->PackageLimits : nullptr;
  for (const StoreProductRawData* product : self.validProducts_) {
    const std::int32_t* count = limits ? limits->Find(product->package.limitKey) : nullptr;
    if (count != nullptr && *count != 0) continue;
    productId = product->ProductId;
    bannerId = product->package.imageId;
    return true;
  }
  return false;
}

bool FirstStepStorePanel::ShouldShowRecommendButtonMainPage() {
  std::string bannerId;
  std::string productId;
  return CheckProgress(bannerId, productId);
}

bool FirstStepStorePanel::CheckStepAvailable(std::string_view productId) {
  std::string bannerId;
  std::string current;
  return CheckProgress(bannerId, current) && current == productId;
}

bool FirstStepStorePanel::OpenCurrentStep() {
  std::string bannerId;
  std::string productId;
  if (!CheckProgress(bannerId, productId)) {
    lv::engine::Debug::LogWarning("The first-step chain has no pack left to offer");
    return false;
  }
  const StoreProductRawData* product = GameDatabase::Instance().StorePurchaseContainer().FindStoreProduct(productId);
  const std::optional<StoreCard> card = product != nullptr ? StoreCard::FromStoreProduct(*product) : std::nullopt;
  if (!card) {
    lv::engine::Debug::LogWarning("The first-step pack " + productId + " has no card to show");
    return false;
  }
  InAppPurchaseStore::ShowStoreProductDetail(*card);
  return true;
}

void FirstStepStorePanel::Reset() {
  Instance().isInitialized_ = false;
  Instance().validProducts_.clear();
}

}  // namespace Lumaville::Store
