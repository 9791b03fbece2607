/*
 * Gives the mail the store's answers through the kinds object it is handed. Badge classes are
 * registered as makers, the banner's questions as plain function pointers. Each answer asks the
 * store when called, and nothing is cached here.
 */
#include "store/store_notices.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "mail/mail_kinds.hpp"
#include "mail/noti_point_category.hpp"
#include "store/event_refill_stores.hpp"
#include "store/premium/first_step_store.hpp"
#include "store/premium/store_manager.hpp"
#include "store/premium/store_utils.hpp"

namespace Lumaville {

namespace {

class RefillRewardNotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override {
    // Needed for the call; the badge uses just the returned bool.
    std::int32_t claimed = 0, next = 0, max = 0;
    return EventRefill001Store::CheckAvailableReward(claimed, next, max);
  }
};

class RefillReward2NotiPoint final : public BaseNotiPointCategory {
 public:
  bool HasNotification() override { return EventRefill002Store::HasClaimableReward(); }
};

bool StepAvailable(std::string_view productId) { return Store::FirstStepStorePanel::CheckStepAvailable(productId); }

bool ProductShown(std::string_view productId) {
  // The limit details are dropped: any visibility other than Show counts as hidden.
  eStorePackageLimitBy limitBy{};
  std::int32_t limitPurchase = 0;
  std::int32_t availablePurchase = 0;
  return StoreUtils::CheckProductDisplayCondition(productId, limitBy, limitPurchase, availablePurchase) ==
         eStorePackageVisibility::Show;
}

std::string ProductCost(std::string_view productId) { return StoreManager::TryGetInGameProductCost(productId); }

}  // namespace

void StoreNotices::HandTo(MailKinds& kinds) {
  kinds.Set(NotiCategory::refillReward, &NotiPointKinds::MakeOf<RefillRewardNotiPoint>);
  kinds.Set(NotiCategory::refillReward2, &NotiPointKinds::MakeOf<RefillReward2NotiPoint>);
  // Order matters: StepAvailable and ProductShown share a signature, so swapping them would still
  // compile.
  kinds.bannerStore = BannerStore{&StepAvailable, &ProductShown, &ProductCost};
}

}  // namespace Lumaville
