/*
 * Buys the pieces picked in the build-mode shop and saves the room layout in the same request.
 * ShowShopItem turns the picked ids and amounts into order lines and decides whether the bag
 * allows the purchase; ConfirmBuyItemAsync relies on that result, adds the layout and sends it.
 * Player data, wallet and room change only after the server has accepted.
 */
#include "room/buildmode/purchase_furniture_item.hpp"

#include <string>
#include <utility>
#include <vector>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "room/layout/room_layout_records.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"

namespace Lumaville {

std::shared_ptr<BasePurchase> PurchaseFurnitureItem::Make(const PurchaseItemData& data) {
  return std::make_shared<PurchaseFurnitureItem>(data);
}

void PurchaseFurnitureItem::ShowShopItem() {
  shopItemInstanceList.clear();
  request_ = PurchaseAndUpdateAreaPayload{};
  request_.shopId = shopId;
  canBuy = true;
  std::vector<std::string> listed;
  const ItemDataContainer& items = RoomTown::Database().ItemDataContainer();
  for (const auto& [itemId, amount] : shopItemIdDict) {
    // Negative amounts are skipped entirely, while zero is listed but not ordered: with amounts
    // -1, 0 and 2, two items are shown and one order line is sent.
    if (amount < 0) continue;
    ItemInstance item(itemId);
    item.amount = amount;
    shopItemInstanceList.push_back(item);
    if (amount > 0) request_.items.push_back(ShopOrderLine{itemId, amount});
    listed.push_back(itemId);
    const std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(itemId);
    const ItemSubtype subtype = raw != nullptr ? raw->CategoryData().subtype : ItemSubtype::unknown;
    // Only wallpapers and floors go into the bag; the other pieces stand in the room.
    if (subtype == ItemSubtype::wallpaper || subtype == ItemSubtype::floor) {
      ItemCategory full = ItemCategory::unknown;
      if (!PlayerData::Inventory.CanAddItem(listed, full)) {
        // Never set back to true inside the loop, so one wallpaper or floor that does not fit
        // blocks the whole order.
        canBuy = false;
        cantAddCategory = ItemCategory::furniture;
      }
    }
  }
  BasePurchase::ShowShopItem();
}

lv::engine::Task<PurchaseCallbackParam> PurchaseFurnitureItem::ConfirmBuyItemAsync() {
  closesWithPopup = false;
  if (!canBuy) {
    // Only the full-bag case sets this, as its popup is the one given onPopupClosed; it is reset
    // at the start of each attempt.
    closesWithPopup = true;
    ShowPopupCapMax(onPopupClosed);
    co_return Outcome(false);
  }
  if (room_ == nullptr) {
    ToastFailed();
    co_return Outcome(false);
  }
  // The layout goes into a copy taken at confirm time, so request_ keeps just the order and a
  // later attempt picks up the layout as it is then.
  PurchaseAndUpdateAreaPayload payload = request_;
  payload.areaInfo = room_->GetShopBuildRoomData();
  RpcOutcome<SetMyRoomResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<SetMyRoomResponse, PurchaseAndUpdateAreaPayload>(
          eNetworkApi::RpcPurchaseAddUpdateArea, payload, true);
  if (!outcome.success) {
    ToastFailed();
    co_return Outcome(false);
  }
  ToastSucceeded();
  // Held locally because both the player update and the wallet display need it; it may be null.
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::UpdateWallet(*rewardSet);
  // The room takes the layout from the server's answer, not the one that was sent.
  room_->SetRoomDataFromShop(outcome.result.areaInfo);
  FillPricesFromShop();
  LogShopLines(shopId, priceDatas);
  co_return Outcome(true);
}

}  // namespace Lumaville
