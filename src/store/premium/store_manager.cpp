/*
 * Sends store purchases and reward claims to the server and reads in-game prices from the store
 * data. Both remote calls follow one path: send the request, treat an answer without RewardSetData
 * as a failure, else show the rewards and merge the returned player record. A purchase finishes in
 * CompletePurchase, which runs at once or from the reward popup's callback and also logs analytics
 * and refreshes the store panel. A failed call merges nothing into PlayerData.
 */
#include "store/premium/store_manager.hpp"

#include <memory>

#include "base/json/json.hpp"
#include "base/format.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/extensions.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "data/reward_data_container.hpp"
#include "data/store_purchase_data_container.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "protocol/login_reward_records.hpp"
#include "protocol/store_package_records.hpp"
#include "store/in_app_purchase_store.hpp"
#include "store/store_town.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace {

using ClaimRefillRewardRequest = ClaimDailyRewardRequest;

// The analytics of the units bought, then the answer into the player's record.
void CompletePurchase(const std::string& packId, std::int32_t amount, PlayerInfo playerInfo,
                      const std::shared_ptr<RewardSetData>& rewardSet) {
  const std::string eventName = FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::PurchaseStorePack);
  // Three units bought give three events; an amount of 0 or less gives none.
  for (std::int32_t i = 0; i < amount; ++i) FirebaseAnalyticsManager::LogEvent(eventName, packId);
  // Must precede the refreshes below, which would otherwise show the record from before the
  // purchase.
  PlayerData::UpdatePlayerInfoData(std::move(playerInfo), rewardSet);
  // The open store shows the new amounts and what is left on sale.
  StorePanel::RefreshCurrency();
  StorePanel::RefreshPanel();
}

}  // namespace

bool StoreManager::TryGetInGameProductCost(std::string_view productId, CurrencyType& currency, std::int64_t& cost) {
  // Both outputs are reset first, so a caller that reuses its variables does not keep a previous
  // product's cost after a false.
  currency = CurrencyType::currency00;
  cost = 0;
  const auto& products = StoreTown::Database().StorePurchaseContainer().MoonShopPackDict();
  const InGameProductRawData* product = products ? products->Find(productId) : nullptr;
  // A product whose currency is currency00 counts as having no cost, whatever its amount says.
  if (product == nullptr || product->cost.currency == CurrencyType::currency00) return false;
  currency = product->cost.currency;
  cost = product->cost.amount;
  return true;
}

std::string StoreManager::TryGetInGameProductCost(std::string_view productId) {
  CurrencyType currency = CurrencyType::currency00;
  std::int64_t cost = 0;
  if (!TryGetInGameProductCost(productId, currency, cost)) return {};
  return LongExtension::ToCurrencyFormat(cost);
}

lv::engine::Task<std::pair<bool, CommonResponse>> StoreManager::PurchaseMoonItem(std::string shopId, std::string packId,
                                                                               std::int32_t amount,
                                                                               bool shouldShowRewardPanel) {
  PurchasePackageRequest request{shopId, packId, amount};
  CommonResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse, PurchasePackageRequest>(eNetworkApi::RpcPurchasePackage,
                                                                                              std::move(request));
  if (!answer.RewardSetData) {
    lv::engine::Debug::LogError(lv::Format("Cannot purchase {0} - {1} x{2}", shopId, packId, amount));
    ShowPurchaseFailed(std::string());
    co_return std::pair<bool, CommonResponse>(false, CommonResponse());
  }
  const std::shared_ptr<RewardSetData> rewardSet = answer.RewardSetData;
  if (shouldShowRewardPanel) {
    // Copied, because the popup's callback can run after this coroutine has ended and answer has
    // been moved out; the lambda captures everything by value for the same reason.
    PlayerInfo playerInfo = answer.PlayerInfo;
    RewardSetDisplay::ShowRewardPopup(
        rewardSet,
        [packId, amount, playerInfo, rewardSet] { CompletePurchase(packId, amount, playerInfo, rewardSet); }, true, true, false);
  } else {
    RewardSetDisplay::ShowRewardFromData(*rewardSet);
    CompletePurchase(packId, amount, answer.PlayerInfo, rewardSet);
  }
  // With the popup, this result can reach the caller before CompletePurchase has run, so true
  // means the server answered with rewards, not that PlayerData already holds them.
  co_return std::pair<bool, CommonResponse>(true, std::move(answer));
}

lv::engine::Task<bool> StoreManager::ClaimEventReward(std::string rewardId) {
  // The board is fixed here; the caller names only the entry, and the request carries both ids.
  const RewardDataContainer::RewardSheet sheet =
      StoreTown::Database().RewardDataContainer().GetRewardSheet(RewardDataContainer::BoardIdVip1);
  ClaimRefillRewardRequest request{rewardId, sheet.id};
  CommonResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<CommonResponse, ClaimRefillRewardRequest>(eNetworkApi::RpcIapRewardClaim,
                                                                                                std::move(request));
  if (!answer.RewardSetData) {
    lv::engine::Debug::LogError("Cannot claim reward " + rewardId);
    ShowPurchaseFailed(std::string());
    co_return false;
  }
  RewardSetDisplay::ShowRewardFromData(*answer.RewardSetData);
  // Runs last because it moves the player record out of answer. Unlike a purchase, a claim logs no
  // analytics event and does not call StorePanel itself.
  PlayerData::UpdatePlayerInfoData(std::move(answer.PlayerInfo), answer.RewardSetData);
  co_return true;
}

void StoreManager::ShowPurchaseFailed(const std::string& message) {
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("noti_buy_failed");
  // Reads data.title, so the title must be set first. Both callers above pass an empty message and
  // so show the same text twice.
  data.message = message.empty() ? data.title : message;
  NavigatorState::ShowAlertPopup(std::move(data));
}

}  // namespace Lumaville
