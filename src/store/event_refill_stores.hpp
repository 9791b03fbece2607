#pragma once
// The two refill stores' reward questions for the badges. Their reward sheets are not read by the
// client yet: nothing is available to claim.
#include <cstdint>

namespace Lumaville {

class EventRefill001Store {
 public:
  static bool CheckAvailableReward(std::int32_t& claimedIndex, std::int32_t& nextClaimableIndex,
                                   std::int32_t& maxClaimableIndex) {
    claimedIndex = nextClaimableIndex = maxClaimableIndex = -1;
    return false;
  }
};

class EventRefill002Store {
 public:
  // Whether an active event achievement of the store's category is complete and unclaimed.
  static bool HasClaimableReward() { return false; }
};

}  // namespace Lumaville
