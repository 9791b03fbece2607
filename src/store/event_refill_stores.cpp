/*
 * Fills the refill reward board and claims its entries. CheckAvailableReward compares the player's
 * activity points and claimed count with the entries; InitPanel turns the result into cell states
 * and binds each unclaimed cell to Claim. Claim sends the request under an overlay, then updates
 * its own cell and the following one without a new InitPanel.
 */
#include "store/event_refill_stores.hpp"

#include <exception>
#include <string>
#include <utility>

#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "store/premium/store_utils.hpp"
#include "player/activity_records.hpp"
#include "player/player_data.hpp"
#include "store/premium/store_manager.hpp"
#include "store/store_town.hpp"
#include "ui/items/reward_item_views.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"

namespace Lumaville {

std::vector<RewardDataContainer::RewardEntry> EventRefill001Store::dataList() {
  return StoreTown::Database().RewardDataContainer().GetRewardSheet(RewardDataContainer::BoardIdVip1).entries;
}

bool EventRefill001Store::CheckAvailableReward(std::int32_t& claimedIndex, std::int32_t& nextClaimableIndex,
                                               std::int32_t& maxClaimableIndex) {
  const auto& activities = PlayerData::Activities();
  // Without activity records both points and claimed count are 0, so nothing counts as claimed.
  const std::int32_t points = activities ? activities->VipActivityPoint : 0;
  const std::vector<RewardDataContainer::RewardEntry> entries = dataList();
  const std::int32_t claimed = activities ? activities->GetRewardProgress(RewardDataContainer::BoardIdVip1)->Number : 0;
  claimedIndex = claimed - 1;
  maxClaimableIndex = -1;
  // The scan runs to the end and the last reached index wins. With times 100, 200, 300, 250 points
  // and one claim, claimedIndex is 0, maxClaimableIndex 1 and nextClaimableIndex 1, so the result
  // is true. After a second claim the next index would be 2, above 1, so it becomes -1 and the
  // result is false.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (points >= entries[i].time) maxClaimableIndex = static_cast<std::int32_t>(i);
  }
  nextClaimableIndex = claimedIndex + 1;
  if (nextClaimableIndex >= 0 && nextClaimableIndex < static_cast<std::int32_t>(entries.size()) &&
      maxClaimableIndex >= nextClaimableIndex && points >= entries[static_cast<std::size_t>(nextClaimableIndex)].time) {
    return true;
  }
  nextClaimableIndex = -1;
  return false;
}

void EventRefill001Store::InitPanel(const std::string&) {
  if (isInit) return;
  const std::vector<RewardDataContainer::RewardEntry> entries = dataList();
  // Entries and cells are paired by index below, so their counts must agree. This return leaves
  // isInit false, and the next call tries again.
  if (entries.empty() || entries.size() != rewards.size()) {
    lv::engine::Debug::LogError("dataList.Count != rewards.Length, Please check!");
    return;
  }
  std::int32_t claimed = -1, next = -1, max = -1;
  CheckAvailableReward(claimed, next, max);
  const lv::core::LifetimeToken alive = AliveToken();
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    RewardLoginItem* cell = rewards[i].Get();
    if (cell == nullptr) continue;
    const std::int32_t index = static_cast<std::int32_t>(i);
    const BaseReward shown = entries[i].rewards.empty() ? BaseReward() : entries[i].rewards.front();
    lv::engine::Ref<RewardLoginItem> ref(cell);
    // A refill after Refresh may find a cell that was claimed meanwhile. Claimed cells leave the
    // loop early, so their old click has to be dropped here.
    cell->SetOnClick(nullptr);
    try {
      cell->Init(std::make_shared<const BaseReward>(shown), std::string(), [ref] {
        if (RewardLoginItem* c = ref.Get()) {
          c->SetItemName(std::string());
          c->SetActiveItemAmount(false);
        }
      });
    } catch (const std::exception& e) {
      // A cell whose picture cannot load still shows its state and takes its claim.
      lv::engine::Debug::LogWarning("The refill cell " + std::to_string(index) + " did not load its reward: " + e.what());
    }
    const eRewardClaimState state = index <= claimed ? eRewardClaimState::alreadyClaimed
                                    : index == next  ? eRewardClaimState::canClaim
                                                     : eRewardClaimState::cannotClaim;
    cell->SetClaimStatus(state, false, false);
    if (index <= claimed) continue;
    lv::engine::Ref<RewardLoginItem> nextCell;
    // The following cell is passed on only if the points already reach its entry. With max 2, cell
    // 1 hands over cell 2, while cell 2 hands over an empty reference and its claim unlocks
    // nothing.
    if (max >= index + 1 && i + 1 < rewards.size()) nextCell = rewards[i + 1];
    const std::string rewardId = entries[i].rewardId;
    cell->SetOnClick([alive, rewardId, ref, nextCell] { Claim(alive, rewardId, ref, nextCell).Forget(); });
    // The cell's state decides whether a tap reaches it (a locked cell takes none).
    if (cell->itemButton) cell->itemButton->SetInteractable(state == eRewardClaimState::canClaim);
  }
  isInit = true;
}

lv::engine::Task<void> EventRefill001Store::Claim(lv::core::LifetimeToken alive, std::string rewardId,
                                                  lv::engine::Ref<RewardLoginItem> cell, lv::engine::Ref<RewardLoginItem> next) {
  StoreTown::Overlays().ShowClearOverlay();
  bool ok = false;
  std::exception_ptr error;
  try {
    ok = co_await StoreManager::ClaimEventReward(rewardId);
  } catch (...) {
    // The exception is held back so that the overlay is hidden before it goes on to the caller.
    error = std::current_exception();
  }
  // The overlay comes down on every ending.
  StoreTown::Overlays().HideClearOverlay();
  if (error) std::rethrow_exception(error);
  // The panel may have gone during the request; then neither the cells nor the badge are touched.
  if (!ok || !alive) co_return;
  if (RewardLoginItem* c = cell.Get()) {
    c->SetOnClick(nullptr);
    c->SetClaimStatus(eRewardClaimState::alreadyClaimed, true, false);
  }
  StoreUtils::RefreshBadge(NotiCategory::refillReward).Forget();
  if (RewardLoginItem* n = next.Get()) n->SetClaimStatus(eRewardClaimState::canClaim, false, false);
}

}  // namespace Lumaville
