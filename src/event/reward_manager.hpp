#pragma once
// RewardManager: the player's reward counters as the store asks them.
#include <cstdint>
#include <string_view>

namespace Lumaville {

class RewardManager {
 public:
  RewardManager() = delete;

  // How many times the store package has been bought in its period: the count of the player's
  // PlayerRewardCount::PackageLimits under the package's limit key; 0 without counts, for a product
  // the store data lacks or a key without a count.
  static std::int32_t GetIapPurchasedPackageCount(std::string_view productId);
};

}  // namespace Lumaville
