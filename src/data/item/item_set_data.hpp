#pragma once
// ItemSetData: an item set of the master data (value of "Static"/"ItemSets", keyed by set id); the
// item container only stores it.
#include <boost/json/value.hpp>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"

namespace Lumaville {

struct ItemSetData {
  std::string id;
  bool enabled = false;
  lv::DateTimeOffset startAt;
  lv::DateTimeOffset endAt;
  std::vector<std::string> itemIds;
  // Held as read: the avatar features interpret it.
  boost::json::value animations;
};
LV_JSON_STRUCT(ItemSetData, (), (id, enabled, startAt, endAt, itemIds, animations))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ItemSetData)
