/*
 * Keeps a local copy of the player's new-year record and works out from it what each card hides.
 * UpdateData takes a fresh copy, and TryUpdateSet may turn that copy to the next set without
 * touching the player's record. GenerateMachineCardComponents stores the answers of the card
 * queries as they stand, so cards have to be generated again after an update.
 */
#include "event/games/matching_card_datas.hpp"

#include <algorithm>
#include <utility>

#include "data/game_database.hpp"
#include "engine/tasks/awaiters.hpp"
#include "event/event_town.hpp"
#include "player/player_data.hpp"

namespace Lumaville::Event {

namespace matching_datas {

std::optional<EventNewYear2025Data> CurrentNewYearRecord() {
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  if (!activity || !activity->EventNewYear2025) return std::nullopt;
  // Returned by value: TryUpdateSet clears fields in its copy, which must not reach PlayerData.
  return *activity->EventNewYear2025;
}

}  // namespace matching_datas

MatchingCardDatas::MatchingCardDatas(SectionEventType sectionEventType, int pairCount, int duplicate)
    : cardCount(pairCount * duplicate), pairCountPerRound(pairCount) {
  // The sheet comes first because UpdateData may ask HasNextSet, which counts the loaded rewards.
  InitRewardDatas(sectionEventType);
  UpdateData(false);
}

void MatchingCardDatas::InitRewardDatas(SectionEventType sectionEventType) {
  MatchingRewards.clear();
  RewardIds.clear();
  RewardSheetId.clear();
  const RewardDataContainer::RewardSheet* sheet =
      EventTown::Database().RewardDataContainer().GetEventRewardSheet(sectionEventType);
  if (sheet == nullptr) return;
  RewardSheetId = sheet->id;
  for (const RewardEntry& entry : sheet->entries) {
    MatchingRewards.emplace(entry.rewardId, entry);
    // Times count from 1 and keys from 0. If two entries share a time, the later one replaces the
    // earlier here.
    RewardIds[entry.time - 1] = entry.rewardId;
  }
}

void MatchingCardDatas::UpdateData(bool manual) {
  EventData = matching_datas::CurrentNewYearRecord();
  // A manual update leaves a finished board in place, so its cards can still be shown.
  if (!manual) TryUpdateSet();
}

bool MatchingCardDatas::TryUpdateSet() {
  // A board is finished when as many cards are revealed as it holds. The last board fails
  // HasNextSet and stays as it is.
  if (!EventData || EventData->RevealCards.size() != static_cast<std::size_t>(cardCount) || !HasNextSet()) return false;
  EventData->CardIds.clear();
  EventData->RevealCards.clear();
  EventData->PendingCard.clear();
  EventData->CurrentSet += 1;
  return true;
}

bool MatchingCardDatas::HasNextSet() const {
  const std::int64_t set = EventData ? EventData->CurrentSet : 0;
  // With 8 pairs per round and 20 rewards, set 2 gives 16 < 20 and a further set exists; set 3
  // gives 24 and none does. Without a record the set is 0, so one reward is enough. The 64-bit
  // product cannot overflow.
  return static_cast<std::int64_t>(pairCountPerRound) * set < static_cast<std::int64_t>(MatchingRewards.size());
}

std::optional<MatchingCardDatas::RewardEntry> MatchingCardDatas::GetReward(int index) const {
  if (!EventData || index < 0) return std::nullopt;
  const std::vector<std::int32_t>& cards = EventData->CardIds;
  if (cards.size() < static_cast<std::size_t>(index) + 1) return std::nullopt;
  const std::int32_t pair = cards[static_cast<std::size_t>(index)];
  // A card id of -1 gives no reward.
  if (pair == -1) return std::nullopt;
  // Card ids restart at 0 in each set, so earlier sets are added: with 8 pairs, id 3 in set 2
  // gives 3 + 8 = 11, the entry whose time is 12.
  const std::int32_t key = pair + (EventData->CurrentSet - 1) * pairCountPerRound;
  const auto id = RewardIds.find(key);
  if (id == RewardIds.end()) return std::nullopt;
  const auto entry = MatchingRewards.find(id->second);
  if (entry == MatchingRewards.end()) return std::nullopt;
  return entry->second;
}

bool MatchingCardDatas::IsPending(int index) const {
  // The record holds the pending card as text, so the index is compared as a string; an empty text
  // means no card is pending.
  return EventData && !EventData->PendingCard.empty() && EventData->PendingCard == std::to_string(index);
}

bool MatchingCardDatas::IsClaimed(int index) const {
  if (!EventData) return false;
  const std::vector<std::int32_t>& revealed = EventData->RevealCards;
  return std::find(revealed.begin(), revealed.end(), index) != revealed.end();
}

std::vector<std::shared_ptr<MatchCardComponent>> MatchingCardDatas::GenerateMachineCardComponents(
    std::function<lv::engine::Task<bool>(MatchCardComponent&)> onSelect, std::function<void(bool)> refresh) const {
  std::vector<std::shared_ptr<MatchCardComponent>> components;
  for (int i = 0; i < cardCount; ++i) {
    auto component = std::make_shared<MatchCardComponent>();
    component->Index = i;
    component->IsPending = IsPending(i);
    component->IsClaimed = IsClaimed(i);
    component->RewardEntry = GetReward(i);
    component->OnSelect = onSelect;
    component->RefreshCard = refresh;
    components.push_back(std::move(component));
  }
  return components;
}

// The callback is taken by value so that it still exists after the wait; an empty one is skipped.
lv::engine::Task<> MatchingCardDatas::RefreshCard(std::function<void(bool)> refresh) {
  co_await lv::engine::Delay(1000);
  if (refresh) refresh(true);
}

}  // namespace Lumaville::Event
