/*
 * Fills a strip of reward cells and chains their claims so that each paid one offers the next.
 * InitializeRewards first has SetRewardDisplay reset the cells and set their states, then has
 * SetRewardActionOnClaimed attach the taps; the order matters because the second step reads the
 * states set by the first. A tap starts ClaimCell, which awaits the owner's request and updates
 * the cells only if the panel still lives and the claim was paid.
 */
#include "ui/items/base_login_reward_sub_panel.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/exception_text.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "localization/localization_system.hpp"
#include "ui/items/reward_item_views.hpp"

namespace Lumaville {

// Cells count from 0 and the text from 1, so index 0 reads as day 1.
std::string BaseLoginRewardSubPanel::GetRewardItemNumberText(std::int32_t index) const {
  return LocalizationSystem::GetTextFormat(RewardItemLocalizeKey(), index + 1);
}

// The base ignores the tab id; an override can use it.
void BaseLoginRewardSubPanel::Display(std::uint32_t) {
  if (auto* p = panel.Get()) p->SetActive(true);
}

void BaseLoginRewardSubPanel::Hide() {
  if (auto* p = panel.Get()) p->SetActive(false);
}

// The claimed test wins over the claimable one, and a negative lastClaimedIndex means nothing is
// claimed yet. With lastClaimedIndex 1 and claimable {2, 3}, cells 0 and 1 are claimed, 2 can be
// claimed, and 3 cannot until 2 is paid.
eRewardClaimState BaseLoginRewardSubPanel::CheckClaimStatusByIndex(std::int32_t lastClaimedIndex, std::int32_t index,
                                                                   const std::vector<std::int32_t>& claimableIndices) {
  if (lastClaimedIndex >= 0 && index <= lastClaimedIndex) return eRewardClaimState::alreadyClaimed;
  if (!claimableIndices.empty() && index == claimableIndices.front()) return eRewardClaimState::canClaim;
  return eRewardClaimState::cannotClaim;
}

void BaseLoginRewardSubPanel::InitializeRewards(const std::vector<BaseReward>& rewards, ClaimRequest claimRequest,
                                                std::int32_t lastClaimedIndex,
                                                const std::map<std::int32_t, std::string>& receivingIndexDict,
                                                bool setNotiIfClaimable) {
  std::vector<std::int32_t> claimable;
  // The map iterates its keys in ascending order without duplicates, so the front of this list is
  // the earliest claimable entry, as CheckClaimStatusByIndex expects.
  for (const auto& [index, key] : receivingIndexDict) claimable.push_back(index);
  *claiming_ = false;
  SetRewardDisplay(rewards, lastClaimedIndex, claimable, setNotiIfClaimable);
  SetRewardActionOnClaimed(std::move(claimRequest), claimable, receivingIndexDict);
}

void BaseLoginRewardSubPanel::SetRewardDisplay(const std::vector<BaseReward>& rewards, std::int32_t lastClaimedIndex,
                                               const std::vector<std::int32_t>& claimableIndices, bool setNotiIfClaimable) {
  const std::size_t count = std::min(rewardItems.size(), rewards.size());
  for (std::size_t i = 0; i < count; ++i) {
    RewardLoginItem* cell = rewardItems[i].Get();
    if (cell == nullptr) continue;
    const std::int32_t index = static_cast<std::int32_t>(i);
    std::function<void()> onFinish;
    if (OnFinishInitRewardItem) {
      // The action is copied and the cell held by reference handle, so the callback does not use
      // the panel and does nothing once the cell is gone.
      const CellAction action = OnFinishInitRewardItem;
      lv::engine::Ref<RewardLoginItem> ref(cell);
      onFinish = [action, ref, index] {
        if (RewardLoginItem* c = ref.Get()) action(c, index);
      };
    }
    // Drops the tap of an earlier fill; only claimable cells get a new one afterwards.
    cell->SetOnClick(nullptr);
    cell->gameObject()->SetActive(true);
    try {
      // The cell gets its own shared copy of the reward, so it does not depend on the caller's
      // vector staying alive.
      cell->Init(std::make_shared<const BaseReward>(rewards[i]), GetRewardItemNumberText(index), onFinish);
    } catch (const std::exception& e) {
      // A cell whose picture cannot load still shows its state and takes its claim.
      lv::engine::Debug::LogWarning("The reward cell " + std::to_string(index) + " did not load its reward: " + e.what());
    }
    // Kept outside the try so that it also runs after a failed Init.
    cell->SetClaimStatus(CheckClaimStatusByIndex(lastClaimedIndex, index, claimableIndices), false, setNotiIfClaimable);
  }
  // A board has cells for its longest run: those past this run's rewards stand empty, hidden.
  for (std::size_t i = count; i < rewardItems.size(); ++i) {
    if (RewardLoginItem* cell = rewardItems[i].Get()) cell->gameObject()->SetActive(false);
  }
}

void BaseLoginRewardSubPanel::SetRewardActionOnClaimed(ClaimRequest claimRequest,
                                                       const std::vector<std::int32_t>& claimableIndices,
                                                       const std::map<std::int32_t, std::string>& receivingIndexDict) {
  for (std::size_t j = 0; j < claimableIndices.size(); ++j) {
    const std::int32_t index = claimableIndices[j];
    // The bound is the number of cells, not of rewards; an entry beyond the strip gets no tap.
    if (index < 0 || index >= RewardCount()) continue;
    RewardLoginItem* cell = rewardItems[static_cast<std::size_t>(index)].Get();
    if (cell == nullptr) continue;
    lv::engine::Ref<RewardLoginItem> self(cell);
    lv::engine::Ref<RewardLoginItem> next;
    // Links each claimable cell to the following entry in the list, not to its neighbour: with {2,
    // 3, 5}, cell 3 leads to 5, and 5 leads to nothing.
    if (j + 1 < claimableIndices.size() && claimableIndices[j + 1] < RewardCount()) {
      next = rewardItems[static_cast<std::size_t>(claimableIndices[j + 1])];
    }
    // at() throws when a claimable index has no key; InitializeRewards derives both from the same
    // map, so they agree.
    const std::string key = receivingIndexDict.at(index);
    const lv::core::LifetimeToken alive = AliveToken();
    std::shared_ptr<bool> claiming = claiming_;
    // Captures values and handles instead of the panel itself, since a tap may come after the
    // panel is gone.
    cell->SetOnClick([alive, claimRequest, key, self, next, claiming] {
      // One claim at a time: a second tap while the first is asked starts nothing.
      if (!alive || *claiming) return;
      *claiming = true;
      ClaimCell(alive, claimRequest, key, self, next, claiming).Forget();
    });
    // Only the offered cell takes taps; the later ones wait for their turn.
    if (cell->itemButton) cell->itemButton->SetInteractable(cell->ClaimStatus() == eRewardClaimState::canClaim);
  }
}

// Static, with its parameters taken by value: the copies live in the coroutine and stay valid
// across the await, even if the panel or the tap handler is destroyed meanwhile.
lv::engine::Task<void> BaseLoginRewardSubPanel::ClaimCell(lv::core::LifetimeToken alive, ClaimRequest claimRequest,
                                                          std::string key, lv::engine::Ref<RewardLoginItem> cell,
                                                          lv::engine::Ref<RewardLoginItem> next, std::shared_ptr<bool> claiming) {
  bool paid = false;
  std::exception_ptr error;
  try {
    paid = co_await claimRequest(key);
  } catch (...) {
    // Kept for later, so that a failed request passes through the same lifetime check as a
    // finished one before it is logged.
    error = std::current_exception();
  }
  *claiming = false;
  if (!alive) co_return;
  if (error) lv::engine::Debug::LogError("Cannot claim reward " + key + ": " + lv::DescribeException(error));
  // After a refusal or an error the cell keeps its tap and its state, so the player can try again,
  // and the next cell is not offered.
  if (paid) {
    if (RewardLoginItem* c = cell.Get()) {
      c->SetOnClick(nullptr);
      c->SetClaimStatus(eRewardClaimState::alreadyClaimed, true, false);
    }
    if (RewardLoginItem* n = next.Get()) n->SetClaimStatus(eRewardClaimState::canClaim, false, false);
  }
}

}  // namespace Lumaville
