/*
 * Looks up how often the player bought a store package, using the limit key of its product id.
 */
#include "event/reward_manager.hpp"

#include <optional>
#include <string>

#include "data/game_database.hpp"
#include "data/store_purchase_data_container.hpp"
#include "player/player_data.hpp"
#include "player/quest_records.hpp"

namespace Lumaville {

std::int32_t RewardManager::GetIapPurchasedPackageCount(std::string_view productId) {
  const std::shared_ptr<PlayerRewardCount>& counts = PlayerData::RewardCount();
  if (!counts || !counts->PackageLimits) return 0;
  const std::optional<std::string> key = GameDatabase::Instance().StorePurchaseContainer().GetLimitKey(productId);
  // A product without a limit key gives 0, the same answer as counts that are not loaded.
  if (!key) return 0;
  const std::int32_t* count = counts->PackageLimits->Find(*key);
  return count ? *count : 0;
}

}  // namespace Lumaville
