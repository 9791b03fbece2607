#pragma once
// BaseLoginRewardSubPanel: a strip of day cells (RewardLoginItem) showing the entries of one reward
// board, each claimed, claimable or not yet claimable, claimed one after another by taps: it lays
// the cells out and runs the taps, the claim itself is its owner's (a login board, a mission
// milestone track). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/base_reward.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"

namespace lv::engine {
class GameObject;
}  // namespace lv::engine

namespace Lumaville {

class RewardLoginItem;

class BaseLoginRewardSubPanel : public lv::core::WithLifetime {
 public:
  // Claims the entry of the key (a rewardId, or an achievement id); true when it was paid.
  using ClaimRequest = std::function<lv::engine::Task<bool>(std::string key)>;
  using CellAction = std::function<void(RewardLoginItem* cell, std::int32_t index)>;

  lv::engine::Ref<lv::engine::GameObject> panel;
  std::vector<lv::engine::Ref<RewardLoginItem>> rewardItems;
  CellAction OnFinishInitRewardItem;

  BaseLoginRewardSubPanel() = default;
  BaseLoginRewardSubPanel(const BaseLoginRewardSubPanel&) = default;
  BaseLoginRewardSubPanel& operator=(const BaseLoginRewardSubPanel&) = default;
  virtual ~BaseLoginRewardSubPanel() = default;

  virtual std::string RewardItemLocalizeKey() const { return "day_number_format"; }
  // The day text under cell i: the key's text with i + 1.
  virtual std::string GetRewardItemNumberText(std::int32_t index) const;
  virtual void Display(std::uint32_t tabId);
  virtual void Hide();

  std::int32_t RewardCount() const { return static_cast<std::int32_t>(rewardItems.size()); }

  // Shows the rewards in the cells (cells beyond the rewards are left as they are), each in its
  // state by the claimed index and the claimable entries, and gives the claimable cells their taps:
  // only the first is offered at first, each success offers the next in order.
  void InitializeRewards(const std::vector<BaseReward>& rewards, ClaimRequest claimRequest, std::int32_t lastClaimedIndex,
                         const std::map<std::int32_t, std::string>& receivingIndexDict, bool setNotiIfClaimable);
  static eRewardClaimState CheckClaimStatusByIndex(std::int32_t lastClaimedIndex, std::int32_t index,
                                                   const std::vector<std::int32_t>& claimableIndices);

 protected:
  void SetRewardDisplay(const std::vector<BaseReward>& rewards, std::int32_t lastClaimedIndex,
                        const std::vector<std::int32_t>& claimableIndices, bool setNotiIfClaimable);
  void SetRewardActionOnClaimed(ClaimRequest claimRequest, const std::vector<std::int32_t>& claimableIndices,
                                const std::map<std::int32_t, std::string>& receivingIndexDict);

 private:
  static lv::engine::Task<void> ClaimCell(lv::core::LifetimeToken alive, ClaimRequest claimRequest, std::string key,
                                          lv::engine::Ref<RewardLoginItem> cell, lv::engine::Ref<RewardLoginItem> next,
                                          std::shared_ptr<bool> claiming);
  std::shared_ptr<bool> claiming_ = std::make_shared<bool>(false);
};

}  // namespace Lumaville
