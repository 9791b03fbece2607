#include "store/confirm_shop.hpp"
#include "ui_state/navigator_state.hpp"

#include <utility>
#include <vector>

#include "ui/widgets/setting_page_widgets.hpp"
#include "base/json/enum_names.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "room/layout/room_layout_records.hpp"
#include "room/room_manager.hpp"
#include "store/build_mode_purchase_records.hpp"
#include "store/gacha_machine_purchase.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

void ConfirmShop::SetShopData(PurchaseItemData purchaseItemData) {
  purchaseItemData_ = std::move(purchaseItemData);
  purchasing_ = false;
  std::int32_t count = 0;
  for (const auto& [itemId, amount] : purchaseItemData_.ShopItemIdDict) count += amount;
  if (auto* text = itemCountText.Get()) text->SetText(std::to_string(count));
  if (auto* confirm = confirmButton.Get()) {
    BindOnlyClick(confirm, [this] { OnConfirm(); });
    confirm->SetInteractable(true);
  }
}

void ConfirmShop::OnConfirm() {
  if (purchasing_) return;
  purchasing_ = true;
  if (auto* confirm = confirmButton.Get()) confirm->SetInteractable(false);
  if (purchaseItemData_.OnConfirmPurchase) purchaseItemData_.OnConfirmPurchase();
  ConfirmAndClose(lv::engine::Ref<ConfirmShop>(this)).Forget();
}

lv::engine::Task<void> ConfirmShop::ConfirmAndClose(lv::engine::Ref<ConfirmShop> self) {
  PurchaseItemData data = self.Get() != nullptr ? self.Get()->purchaseItemData_ : PurchaseItemData();
  SceneNavigator::ShowClearOverlay();
  const PurchaseCallbackParam result = co_await Purchase(data);
  SceneNavigator::HideClearOverlay();
  // The completion hears the outcome once the node is gone, whatever became of the node.
  if (ConfirmShop* node = self.Get()) {
    node->purchaseItemData_.OnCancelPurchase = nullptr;
    node->OnCloseSilent();
  }
  if (data.OnBuyComplete) data.OnBuyComplete(result);
}

void ConfirmShop::OnClose() {
  std::function<void()> cancel = std::move(purchaseItemData_.OnCancelPurchase);
  purchaseItemData_.OnCancelPurchase = nullptr;
  NavigationNode::OnClose();
  if (cancel && !purchasing_) cancel();
}

lv::engine::Task<PurchaseCallbackParam> ConfirmShop::Purchase(PurchaseItemData purchaseItemData) {
  if (purchaseItemData.ShopType == ShopType::BuildModeShop) {
    RoomManager* room = purchaseItemData.Room;
    PurchaseCallbackParam result =
        co_await PurchaseFurnitureItem(purchaseItemData.ShopId, purchaseItemData.ShopItemIdDict, room);
    co_return result;
  }
  if (purchaseItemData.ShopType == ShopType::GachaMachineShop) {
    PurchaseCallbackParam result = co_await GachaMachinePurchase::Purchase(std::move(purchaseItemData));
    co_return result;
  }
  PurchaseCallbackParam result = co_await PurchaseDefaultItem(purchaseItemData.ShopId, purchaseItemData.ShopItemIdDict);
  co_return result;
}

lv::engine::Task<PurchaseCallbackParam> ConfirmShop::PurchaseDefaultItem(std::string shopId,
                                                                        PurchaseItemData::ItemCounts items) {
  PurchaseCallbackParam result;
  PurchasePayload payload;
  payload.shopId = std::move(shopId);
  std::vector<std::string> ids;
  for (const auto& [itemId, amount] : items) {
    payload.items.push_back(ShopOrderLine{itemId, amount});
    ids.push_back(itemId);
  }
  ItemCategory full = ItemCategory::unknown;
  if (!PlayerData::Inventory.CanAddItem(ids, full)) {
    const std::string category = LocalizationSystem::GetText(std::string(lv::EnumName(full)));
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("noti_cap_max", category));
    co_return result;
  }
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, PurchasePayload>(eNetworkApi::RpcPurchase, payload, true);
  if (!outcome.success) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_failed"), true, true);
    co_return result;
  }
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  result.IsSuccess = true;
  // Each line at the unit price the world charged: the buy price less the player's shop discount.
  for (const ShopOrderLine& line : payload.items) {
    CostData price;
    price.amount = EffectValue::GetFinalPriceDiscountApplied(payload.shopId, line.itemId, price.currency);
    if (price.currency == CurrencyType::currency00) continue;
    FirebaseAnalyticsManager::LogEventShop(payload.shopId, line.itemId, price.CurrencyId(), price.amount, line.amount);
  }
  co_return result;
}

lv::engine::Task<PurchaseCallbackParam> ConfirmShop::PurchaseFurnitureItem(std::string shopId,
                                                                          PurchaseItemData::ItemCounts items,
                                                                          RoomManager* roomManager) {
  PurchaseCallbackParam result;
  if (roomManager == nullptr) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_failed"), true, true);
    co_return result;
  }
  PurchaseAndUpdateAreaPayload payload;
  payload.shopId = std::move(shopId);
  for (const auto& [itemId, amount] : items) {
    if (amount > 0) payload.items.push_back(ShopOrderLine{itemId, amount});
  }
  payload.areaInfo = roomManager->GetShopBuildRoomData();
  RpcOutcome<SetMyRoomResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<SetMyRoomResponse, PurchaseAndUpdateAreaPayload>(
          eNetworkApi::RpcPurchaseAddUpdateArea, payload, true);
  if (!outcome.success) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_failed"), true, true);
    co_return result;
  }
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_suc"), true, true);
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::UpdateWallet(*rewardSet);
  roomManager->SetRoomDataFromShop(outcome.result.areaInfo);
  result.IsSuccess = true;
  co_return result;
}

lv::engine::GameObject* ConfirmShop::BuildTemplate() {
  using lv::engine::GameObject;
  GameObject* root = GameObject::Create(std::string(NodeName(Node::ConfirmShop)));
  auto* rect = root->AddComponent<lv::engine::RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 1});
  auto* node = root->AddComponent<ConfirmShop>();
  node->popup = rect;
  lv::engine::Transform* at = root->transform();
  node->closeButton = setting_page::MakeButton("Close", at);
  node->confirmButton = setting_page::MakeButton("Confirm", at);
  node->itemCountText = setting_page::MakeText("ItemCount", at);
  return root;
}

void ConfirmShop::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::ConfirmShop), &ConfirmShop::BuildTemplate);
}

}  // namespace Lumaville
