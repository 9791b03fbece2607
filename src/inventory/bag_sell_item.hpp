#pragma once
// BagSellItem: the bag's sale of one owned item: the amount slider (unit price with the player's
// sell bonus), the "sell" request under the clear overlay, the answer into the player state and
// the bag's refresh. The price paid is the world's. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "engine/tasks.hpp"
#include "protocol/bag_records.hpp"

namespace Lumaville {

struct RawItemData;

class BagSellItem {
 public:
  void AddOnSellComplete(std::function<void()> action) { onSellComplete = std::move(action); }
  // The slider: 1 to maxValue (min(owned, 1000)), the unit price with the sell bonus.
  void OnClickSell(std::int32_t maxValue, const RawItemData& rawItemData);
  // Sends the sale and applies its answer; the completion runs after an accepted sale, the overlay
  // is hidden after a refused one.
  static lv::engine::Task<void> Sell(std::string itemId, std::int32_t amount, std::function<void()> onSellComplete);

  std::function<void()> onSellComplete;
};

}  // namespace Lumaville
