#pragma once
// StoreManager: the store's purchases and claims for game currency, each one numbered remote
// procedure: a package bought ("purchase_package") and an entry of the refill reward board claimed
// ("claim_vip_reward"); the in-game products' costs. A failure shows ShowPurchaseFailed.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "protocol/item_enums.hpp"
#include "engine/tasks.hpp"
#include "player/reward_set_data.hpp"

namespace Lumaville {

class StoreManager {
 public:
  StoreManager() = delete;

  // The product's cost among the in-game products: false, with currency00 and 0, for an unknown
  // product or one without a cost.
  static bool TryGetInGameProductCost(std::string_view productId, CurrencyType& currency, std::int64_t& cost);
  // The cost with group separators ("N0"), or "".
  static std::string TryGetInGameProductCost(std::string_view productId);

  // Buys `amount` of the package: on an answer the rewards are shown (in the reward popup when
  // shouldShowRewardPanel, the completion after the player closes it), then "PurchaseStorePack" is
  // logged once per unit with the package id and the player's record merged; (true, answer). Without
  // one: "Cannot purchase {shop} - {pack} x{amount}" logged, ShowPurchaseFailed, (false, empty).
  static lv::engine::Task<std::pair<bool, CommonResponse>> PurchaseMoonItem(std::string shopId, std::string packId,
                                                                          std::int32_t amount,
                                                                          bool shouldShowRewardPanel);
  // Claims the refill board's ("rwd00005") entry: the rewards shown and the record merged, true;
  // without an answer "Cannot claim reward <id>" logged, ShowPurchaseFailed, false.
  static lv::engine::Task<bool> ClaimEventReward(std::string rewardId);
  // The alert titled "noti_buy_failed" with the message, or that title again when it is empty.
  static void ShowPurchaseFailed(const std::string& message);
};

}  // namespace Lumaville
