/*
 * Prepares and sends a purchase from the club's shop and spreads its answer over the club and the
 * player. ShowShopItem builds request_ from the club's current inventory, and ConfirmBuyItemAsync
 * later sends a copy of it, so showing the item has to come first. MergeClubShare stands apart and
 * applies a club reward to the same club model.
 */
#include "social/club/purchase_club_item.hpp"

#include <string>
#include <utility>
#include <vector>

#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "social/club/club_data.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"

namespace Lumaville {

std::shared_ptr<BasePurchase> PurchaseClubItem::Make(const PurchaseItemData& data) {
  return std::make_shared<PurchaseClubItem>(data);
}

void PurchaseClubItem::MergeClubShare(const ClubRewardSetData& share) {
  ClubTown::Clubs().PlayerClub().UpdateFromClubReward(share);
}

void PurchaseClubItem::ShowShopItem() {
  // Starts from an empty request, so order lines from an earlier showing are not sent again.
  request_ = ClubPurchaseRequest{};
  request_.shopId = shopId;
  ClubData<ClubInfo>& club = ClubTown::Clubs().PlayerClub();
  request_.groupId = club.Id;
  ListOrder(request_.items, club.Inventory.get());
  BasePurchase::ShowShopItem();
}

lv::engine::Task<PurchaseCallbackParam> PurchaseClubItem::ConfirmBuyItemAsync() {
  if (EndsOnAFullBag()) co_return Outcome(false);
  // A copy, so the chat line below names what was really sent even if request_ is rebuilt during
  // the wait.
  ClubPurchaseRequest payload = request_;
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, ClubPurchaseRequest>(eNetworkApi::RpcClubPurchase,
                                                                                        payload, true);
  // A successful call is not enough: the answer must also carry a valid reward set or valid club
  // info.
  if (!outcome.success || (!outcome.result.IsRewardSetDataValid() && !outcome.result.IsClubInfoValid())) {
    ToastFailed();
    co_return Outcome(false);
  }
  if (!payload.items.empty()) {
    // The chat announces the first order line alone, however many were bought.
    const ShopOrderLine& first = payload.items.front();
    const std::vector<std::string> values = {PlayerData::Name, LocalizationSystem::GetItemName(first.itemId),
                                             std::to_string(first.amount)};
    ClubManager::SendClubChatActivity(ClubActivityAction::purchase, values);
  }
  ClubData<ClubInfo>& club = ClubTown::Clubs().PlayerClub();
  if (outcome.result.ClubInfo) club.UpdateClubInfo(outcome.result.ClubInfo, &outcome.result.ClubRewardSet);
  ToastSucceeded();
  // Held separately because the display and the player's data update both use it.
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.RewardSetData;
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), rewardSet);
  // Refills the prices before LogShopLines reads priceDatas.
  FillPricesFromShop();
  LogShopLines(shopId, priceDatas);
  co_return Outcome(true);
}

}  // namespace Lumaville
