/*
 * Counts items against a capacity and sells the player more slots. The add button asks for an
 * amount in a slide popup, and the confirmed amount goes to the subclass's purchase, which checks
 * the wallet, sends the request and merges the answer into PlayerData. The counter stores no bonus
 * of its own: UpdateAmountItem asks the subclass for it again, so it has to run after PlayerData
 * has changed.
 */
#include "inventory/bag_capacity.hpp"

#include <algorithm>
#include <utility>

#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "inventory/inventory_town.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/value_popups.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui_state/navigator_state.hpp"


namespace Lumaville {

lv::engine::Task<void> BaseCapacity::OnConfirmAddCap(std::int32_t) { co_return; }

void BaseCapacity::Init() {
  cuurrentBagCap = StartBagCap() + BagCapBonus();
  if (addCapButton) BindOnlyClick(addCapButton, [this] { OnClickAddCapButton(); });
}

void BaseCapacity::UpdateAmountItem(std::int32_t count) {
  cuurrentBagCap = StartBagCap() + BagCapBonus();
  currentShowItemCount = count;
  if (amountItemText) amountItemText->SetText(std::to_string(count) + "/" + std::to_string(cuurrentBagCap));
}

// What can still be bought, capped per purchase: with a limit of 500 and a bonus of 350, 150 are
// left and 150 are offered; with a bonus of 100, 400 are left but 200 are offered.
std::int32_t BaseCapacity::OfferedMaximum() const {
  const std::int32_t left = BonusLimit() - BagCapBonus();
  return left <= 0 ? 0 : std::min(MaxBuyCap, left);
}

void BaseCapacity::OnClickAddCapButton() {
  const std::int32_t maximum = OfferedMaximum();
  if (maximum <= 0) {
    // At the limit, and above it when the configuration was lowered below what was bought.
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("cap_max"));
    return;
  }
  SceneNavigator* navigator = InventoryTown::Navigator();
  if (navigator == nullptr) return;
  UISlideValuePopupData data;
  data.title = LocalizationSystem::GetText(TitleLocalizeKey());
  data.maxValue = maximum;
  data.headText = LocalizationSystem::GetText("popup_slide_need");
  data.buySellText = LocalizationSystem::GetTextFormat("popup_slide_buy", LocalizationSystem::GetText(MessageLocalizeKey()));
  data.currencyId = "currency02";
  data.price = Cost();
  data.confirm = LocalizationSystem::GetText("ok");
  data.cancel = LocalizationSystem::GetText("cancel");
  const lv::core::LifetimeToken alive = AliveToken();
  // The popup calls back later, so the token is tested before this is touched; the purchase then
  // runs without being awaited.
  data.onConfirm = [this, alive](std::int32_t amount) {
    if (alive) OnConfirmAddCap(amount).Forget();
  };
  navigator->ShowSlideValuePopup(std::move(data));
}

std::int32_t BagCapacity::StartBagCap() const { return BaseInventory::StartBagCap; }
std::int32_t BagCapacity::BagCapBonus() const { return PlayerData::PlayerInfo.ItemCapacityBonus; }
std::int32_t BagCapacity::Cost() const { return Config::BagIncreaseCost(); }
std::int32_t BagCapacity::BonusLimit() const { return Config::BagCapacityBonusLimit(); }

lv::engine::Task<bool> BagCapacity::BuyCapacity(std::int32_t amount, std::int32_t cost) {
  WalletData price;
  // Widened before the multiplication, so that amount times cost is not computed in 32 bits.
  price[Wallet::MoonCurrency] = static_cast<std::int64_t>(amount) * cost;
  if (!PlayerHub::Wallet().IsEnoughWallet(price, true)) co_return false;
  const BagCapacityIncreaseRequest request{amount};
  RpcOutcome<BaseRewardResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<BaseRewardResponse, BagCapacityIncreaseRequest>(
          eNetworkApi::RpcBagCapacityIncrease, request, true);
  if (!outcome.success) co_return false;
  // Held separately because both the player update and the reward display below need it; it may be
  // null.
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.rewardSet;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_suc"), true);
  // One event per slot: buying 3 logs three.
  for (std::int32_t i = 0; i < amount; ++i) {
    FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::BagCap));
  }
  co_return true;
}

lv::engine::Task<void> BagCapacity::OnConfirmAddCap(std::int32_t amount) {
  const lv::core::LifetimeToken alive = AliveToken();
  // The cost is read before the wait and BuyCapacity is static, so after the answer nothing of
  // this object is used until alive is checked. The item count stays as last shown; only the
  // capacity is read anew.
  const bool bought = co_await BuyCapacity(amount, Cost());
  if (bought && alive) UpdateAmountItem(currentShowItemCount);
}

}  // namespace Lumaville
