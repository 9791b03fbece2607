#pragma once
// MissionRewardStrip: the daily-mission board's milestone strip, a strip of reward cells, one per step of a board, that lets the player
// claim the steps the board marks claimable. A cell is claimed (at or before the last claimed
// index), claimable (in the claimable map) or waiting. A tap on a claimable cell runs the claim
// request with its reward id; with several claimable, a tap claims all of them, one after the
// other, stopping at the first refusal. Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class MissionRewardStrip {
 public:
  using ClaimRequest = std::function<lv::engine::Task<bool>(std::string rewardId)>;

  struct RewardCell {
    BaseReward reward;
    std::string label;  // what the cell shows beside its reward (set by OnFinishInitRewardItem)
    eRewardClaimState state = eRewardClaimState::cannotClaim;
  };

  // Run for every cell as the strip is built.
  std::function<void(RewardCell& cell, std::int32_t index)> OnFinishInitRewardItem;
  // Run after a claim changed a cell's state.
  std::function<void()> OnCellsChanged;

  void InitializeRewards(std::vector<BaseReward> rewards, ClaimRequest claimRequest, std::int32_t lastClaimedIndex,
                         std::map<std::int32_t, std::string> claimable, bool hasOwnNoti);
  // Empties the strip (a board without steps shows none).
  void Clear();
  // A tap on the cell: nothing unless it is claimable.
  lv::engine::Task<void> OnClickCell(std::int32_t index);

  const std::vector<RewardCell>& Cells() const { return cells_; }
  bool IsShown() const { return !cells_.empty(); }
  bool HasOwnNoti() const { return hasOwnNoti_; }
  // The badge the strip shows itself: only with its own badge and something claimable.
  bool IsNotiShown() const { return hasOwnNoti_ && !claimable_.empty(); }

 private:
  std::vector<RewardCell> cells_;
  std::map<std::int32_t, std::string> claimable_;
  ClaimRequest claimRequest_;
  bool hasOwnNoti_ = false;
  bool claiming_ = false;
  std::uint64_t generation_ = 0;  // raised by each build: a claim that rebuilt the strip stops there
};

}  // namespace Lumaville
