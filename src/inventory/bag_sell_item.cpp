/*
 * Turns a sell click into an amount popup and, once the player confirms, into a request whose
 * answer updates the player state, the reward display and the analytics log. The popup's confirm
 * callback is the link between the two steps. The clear overlay goes up before the request and,
 * after an accepted sale, is left to the completion callback when there is one.
 */
#include "inventory/bag_sell_item.hpp"

#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "data/item/raw_item_data.hpp"
#include "inventory/inventory_town.hpp"
#include "store/shop/base_item_info.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"

namespace Lumaville {

void BagSellItem::OnClickSell(std::int32_t maxValue, const RawItemData& rawItemData) {
  SceneNavigator* navigator = InventoryTown::Navigator();
  if (navigator == nullptr) return;
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText("data_sell");
  data.maxValue = maxValue;
  data.headText = LocalizationSystem::GetText("popup_slide_receive");
  data.buySellText = LocalizationSystem::GetTextFormat("popup_slide_sell", LocalizationSystem::GetItemName(rawItemData.itemId));
  data.currencyId = rawItemData.masterItem.sell.CurrencyId();
  data.price = BaseItemInfo::SellPrice(rawItemData);
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  // The popup confirms after this method has returned, so the callback owns copies of the id and
  // the completion and refers to neither the item record nor this object.
  const std::string itemId = rawItemData.itemId;
  std::function<void()> complete = onSellComplete;
  data.onConfirm = [itemId, complete](std::int32_t amount) { Sell(itemId, amount, complete).Forget(); };
  navigator->ShowSlideValuePopup(std::move(data));
}

lv::engine::Task<void> BagSellItem::Sell(std::string itemId, std::int32_t amount, std::function<void()> onSellComplete) {
  InventoryTown::Overlays().ShowClearOverlay();
  SellItemPayload payload;
  payload.items.push_back(SellItem{itemId, amount});
  RpcOutcome<BaseRewardResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse, SellItemPayload>(eNetworkApi::RpcSell, payload, true);
  if (!outcome.success) {
    InventoryTown::Overlays().HideClearOverlay();
    co_return;
  }
  // Held in a local because both the player update and the reward display below need it.
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  FirebaseAnalyticsManager::LogEventIdValue(FirebaseAnalyticsManager::EventType::Sell, itemId, amount);
  // With a completion set, the overlay stays up when it is called; without one it is taken down
  // here.
  if (onSellComplete) {
    onSellComplete();
  } else {
    InventoryTown::Overlays().HideClearOverlay();
  }
}

}  // namespace Lumaville
