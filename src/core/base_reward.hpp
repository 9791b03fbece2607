#pragma once
// BaseReward: one reward or price entry as the server and the master data write it (the kind of
// reward, the item or currency id and the amount).
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct BaseReward {
  bool isItemSendToMail = false;
  std::string rewardClass;
  std::string itemId;
  std::int64_t amount = 0;

  friend bool operator==(const BaseReward&, const BaseReward&) = default;
};
LV_JSON_STRUCT(BaseReward, (), (isItemSendToMail, rewardClass, itemId, amount))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseReward)
