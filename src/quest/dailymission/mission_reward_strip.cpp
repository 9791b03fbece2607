/*
 * Builds a row of reward cells and runs their claims. A build sets each cell's state from the
 * claimable map and the last claimed index; a tap then awaits the claim request id by id, marking
 * cells as it goes. Builds and clears raise a shared generation counter, which tells a suspended
 * claim that its cells are gone.
 */
#include "quest/dailymission/mission_reward_strip.hpp"

#include <utility>

namespace Lumaville {

void MissionRewardStrip::InitializeRewards(std::vector<BaseReward> rewards, ClaimRequest claimRequest,
                                                std::int32_t lastClaimedIndex, std::map<std::int32_t, std::string> claimable,
                                                bool hasOwnNoti) {
  ++generation_;
  cells_.clear();
  claimRequest_ = std::move(claimRequest);
  claimable_ = std::move(claimable);
  hasOwnNoti_ = hasOwnNoti;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    RewardCell cell;
    cell.reward = std::move(rewards[i]);
    // The claimable map wins over the index: with lastClaimedIndex 2 and claimable {1}, cells 0
    // and 2 are claimed, 1 is claimable and 3 waits.
    if (claimable_.count(index) != 0) {
      cell.state = eRewardClaimState::canClaim;
    } else if (index <= lastClaimedIndex) {
      cell.state = eRewardClaimState::alreadyClaimed;
    }
    cells_.push_back(std::move(cell));
  }
  if (OnFinishInitRewardItem) {
    for (std::size_t i = 0; i < cells_.size(); ++i) OnFinishInitRewardItem(cells_[i], static_cast<std::int32_t>(i));
  }
}

void MissionRewardStrip::Clear() {
  ++generation_;
  cells_.clear();
  claimable_.clear();
  claimRequest_ = nullptr;
}

lv::engine::Task<void> MissionRewardStrip::OnClickCell(std::int32_t index) {
  if (claiming_ || !claimRequest_ || claimable_.count(index) == 0) co_return;
  claiming_ = true;
  // The ids to claim: the tapped one, or every claimable one in strip order.
  std::vector<std::pair<std::int32_t, std::string>> toClaim(claimable_.begin(), claimable_.end());
  // Request and ids are copied because a rebuild during the await replaces both members. After
  // one, the loop stops before touching the new cells.
  ClaimRequest request = claimRequest_;
  const std::uint64_t generation = generation_;
  for (const auto& [position, rewardId] : toClaim) {
    std::string id = rewardId;
    const bool ok = co_await request(id);
    if (!ok || generation != generation_) break;
    claimable_.erase(position);
    if (position >= 0 && static_cast<std::size_t>(position) < cells_.size()) {
      cells_[static_cast<std::size_t>(position)].state = eRewardClaimState::alreadyClaimed;
    }
    if (OnCellsChanged) OnCellsChanged();
  }
  claiming_ = false;
}

}  // namespace Lumaville
