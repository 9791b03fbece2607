#pragma once
// BaseReward: one reward or price entry of the master data (a currency or an item and its amount),
// read from JSON as it stands; the master-data records hold it unchanged.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct BaseReward {
  bool isItemSendToMail = false;
  std::string rewardClass;  // the kind of reward
  std::string itemId;       // the item or currency id
  std::int64_t amount = 0;

  bool operator==(const BaseReward&) const = default;
};
LV_JSON_STRUCT(BaseReward, (), (isItemSendToMail, rewardClass, itemId, amount))

}  // namespace Lumaville
