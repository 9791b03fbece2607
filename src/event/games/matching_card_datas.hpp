#pragma once
// MatchingCardDatas: the matching-card page's view of the player's new-year record and of its
// reward sheet: which reward each card of the current board hides, which cards are open or matched,
// and the move to the next board once one is finished.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/reward_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "player/activity_records.hpp"
#include "engine/tasks/task.hpp"

namespace Lumaville::Event {

struct MatchCardComponent;

class MatchingCardDatas {
 public:
  using RewardEntry = RewardDataContainer::RewardEntry;

  // Reads the sheet of the section event, then the player's current record (finishing a board that
  // is complete while a further one exists).
  MatchingCardDatas(SectionEventType sectionEventType, int pairCount, int duplicate);

  int cardCount = 0;
  int pairCountPerRound = 0;
  // A copy of the player's record (absent fields read as none).
  std::optional<EventNewYear2025Data> EventData;
  std::map<std::string, RewardEntry> MatchingRewards;  // reward id -> entry, the first of a repeated id kept
  std::map<std::int32_t, std::string> RewardIds;       // time - 1 -> reward id
  std::string RewardSheetId;

  void InitRewardDatas(SectionEventType sectionEventType);
  // EventData := the player's current record; not manual: TryUpdateSet.
  void UpdateData(bool manual);
  // A finished board (every card matched) while a further one exists: cleared locally for the next.
  bool TryUpdateSet();
  bool HasNextSet() const;
  std::optional<RewardEntry> GetReward(int index) const;
  bool IsPending(int index) const;
  bool IsClaimed(int index) const;
  std::vector<std::shared_ptr<MatchCardComponent>> GenerateMachineCardComponents(
      std::function<lv::engine::Task<bool>(MatchCardComponent&)> onSelect, std::function<void(bool)> refresh) const;

  // Waits 1 second, then refresh(true).
  static lv::engine::Task<> RefreshCard(std::function<void(bool)> refresh);
};

// One card position's state, shared between the page and the card object.
struct MatchCardComponent {
  int Index = 0;
  bool IsPending = false;
  bool IsClaimed = false;
  std::optional<RewardDataContainer::RewardEntry> RewardEntry;
  std::function<lv::engine::Task<bool>(MatchCardComponent&)> OnSelect;
  std::function<void(bool)> RefreshCard;
};

}  // namespace Lumaville::Event
