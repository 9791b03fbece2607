#pragma once
// The gacha machine's draw bought through the confirm-purchase node: one pull of the machine's box
// (its item function's box id for the player's gender) as the room match's request 10; the answer
// (at most 30 s away) brings the player's record, the rewards and the draw's tier. Main thread.
#include "engine/tasks.hpp"
#include "store/purchase_item_data.hpp"

namespace Lumaville {

class GachaMachinePurchase {
 public:
  static constexpr int AnswerTimeoutMS = 30000;
  static constexpr int GachaDelayTimeMS = 2000;

  GachaMachinePurchase() = delete;

  // Success with the tier as ResultText; a refusal, a failed send or no answer fails with the toast
  // "noti_buy_failed".
  static lv::engine::Task<PurchaseCallbackParam> Purchase(PurchaseItemData purchaseItemData);
};

}  // namespace Lumaville
