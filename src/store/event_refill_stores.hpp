#pragma once
// The refill reward boards of the store. EventRefill001Store: the player's activity points unlock
// the entries of the board "rwd00005" one after another, claimed in order ("claim_vip_reward"); its
// availability also drives the refillReward badge. EventRefill002Store: the milestone board of the
// section event sectionevent00017, which the store never shows. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/reward_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"

namespace Lumaville {

class RewardLoginItem;

class EventRefill001Store : public lv::core::WithLifetime {
 public:
  // The id of the parent tab "event" the board's tab sits under.
  static constexpr std::uint32_t ParentCategoryId = 1000;

  // One cell per board entry (set by the store's layout).
  std::vector<lv::engine::Ref<RewardLoginItem>> rewards;
  bool isInit = false;

  static std::string rewardBoardId() { return std::string(RewardDataContainer::BoardIdVip1); }
  // The entries of "rwd00005"; none without the board.
  static std::vector<RewardDataContainer::RewardEntry> dataList();

  // claimedIndex: the board's claimed count - 1; maxClaimableIndex: the last entry the points
  // reach (-1 none); true when the next entry (claimedIndex + 1) is reached, else nextClaimableIndex
  // -1. Every entry claimed: false.
  static bool CheckAvailableReward(std::int32_t& claimedIndex, std::int32_t& nextClaimableIndex,
                                   std::int32_t& maxClaimableIndex);

  // Fills the cells once (until Refresh): claimed, the next one claimable, the rest locked; every
  // cell after the claimed ones claims its entry when tapped. Entries and cells out of step:
  // "dataList.Count != rewards.Length, Please check!" and no cell is filled.
  void InitPanel(const std::string& focusItemId = std::string());
  // The next opening fills the cells again.
  void Refresh() { isInit = false; }

 private:
  static lv::engine::Task<void> Claim(lv::core::LifetimeToken alive, std::string rewardId, lv::engine::Ref<RewardLoginItem> cell,
                                      lv::engine::Ref<RewardLoginItem> next);
};

class EventRefill002Store {
 public:
  static constexpr SectionEventType SectionEventId = SectionEventType::sectionevent00017;
  static constexpr std::int32_t AchievementCategory = 0;
  // Whether an active event achievement of the store's category is complete and unclaimed: the
  // player's achievement statuses are not read by the client yet, so none is.
  static bool HasClaimableReward() { return false; }
};

}  // namespace Lumaville
