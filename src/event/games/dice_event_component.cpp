/*
 * Prices a roll of the dice and tracks the position on the board's loop. Create picks the variant
 * for a section, while the static queries ask Instance() and answer false or an empty text when
 * there is none. DicePanelData copies the reward sheet once when built; RefreshClaimDatas rereads
 * the player's counter and claims and has to be called again to see later changes.
 */
#include "event/games/dice_event_component.hpp"

#include <algorithm>

#include "core/config.hpp"
#include "data/game_database.hpp"
#include "data/reward_type.hpp"
#include "event/event_town.hpp"
#include "localization/localization_system.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/wallet.hpp"

namespace Lumaville::Event {


std::string DiceEventComponent::ShowItemId() const {
  const std::optional<BaseReward> cost = EventCost();
  return cost ? cost->itemId : std::string();
}

std::unique_ptr<DiceEventComponent> DiceEventComponent::Create(SectionEventType sectionEventType) {
  if (sectionEventType == SectionEventType::sectionevent00049) return std::make_unique<TreasureHuntComponent>();
  if (sectionEventType == SectionEventType::sectionevent00002) return std::make_unique<AnniversaryComponent>();
  return nullptr;
}

bool DiceEventComponent::IsEnoughCostItem() {
  const DiceEventComponent* variant = Instance();
  if (variant == nullptr) return false;
  const std::optional<BaseReward> cost = variant->EventCost();
  // A missing cost means the roll cannot be paid, not that it is free. Costs that are neither
  // currency nor item end in false as well.
  if (!cost) return false;
  const RewardType kind(cost->RewardClassType());
  if (kind == RewardType::Currency) {
    CurrencyType currency = CurrencyType::currency00;
    return PlayerHub::Wallet().IsEnoughWallet(*cost, currency, false);
  }
  if (kind == RewardType::Item) return PlayerData::Inventory.IsItemAvailable(cost->itemId);
  return false;
}

std::string DiceEventComponent::GetButtonText() {
  const DiceEventComponent* variant = Instance();
  if (variant == nullptr) return std::string();
  return LocalizationSystem::GetEventMenuLocalized(variant->DiceButtonLocalizeKey());
}

std::optional<BaseReward> AnniversaryComponent::EventCost() const { return Config::Event1YearCost(); }

std::map<DiceNodeType, std::string> AnniversaryComponent::NodeImageKeys() const {
  return {{DiceNodeType::Nomal, "Event[checkin01]"}, {DiceNodeType::Special, "Event[checkin02]"}};
}

std::optional<BaseReward> TreasureHuntComponent::EventCost() const { return Config::Treaturehunt2506Cost(); }

// Positions run from 1 to childCount, so the modulus of the loop is one larger: 20 children give
// nodeCount 21.
DicePanelData::DicePanelData(SectionEventType sectionEventType, int childCount) : nodeCount(childCount + 1) {
  if (const RewardDataContainer::RewardSheet* sheet =
          EventTown::Database().RewardDataContainer().GetEventRewardSheet(sectionEventType)) {
    RewardDatas = *sheet;
    BoardId = sheet->id;
    if (!sheet->entries.empty()) RewardId = sheet->entries.front().rewardId;
  }
  // Must follow the sheet copy, because the progress counter is looked up by the sheet's id.
  RefreshClaimDatas();
}

void DicePanelData::RefreshClaimDatas() {
  const std::shared_ptr<PlayerActivityInfo>& activity = PlayerData::Activities();
  std::int32_t number = 0;
  if (activity && RewardDatas) {
    if (const std::shared_ptr<PlayerDailyClaimRewardCount> progress = activity->GetRewardProgress(RewardDatas->id)) {
      number = progress->Number;
    }
  }
  // No activity, sheet or progress reads as 0 and puts the character on position 1; a counter of 4
  // gives position 5.
  ClaimCount = number + 1;
  ClaimDatas = activity ? activity->Event1YearRewards : nullptr;
}

int DicePanelData::GetNextClaimCount(bool isSetCount) {
  // With nodeCount 21, position 5 leads to 6, and position 20 gives 21 % 21 = 0, which becomes 1.
  // The test for nodeCount avoids a division by zero.
  int next = nodeCount > 0 ? (ClaimCount + 1) % nodeCount : 0;
  if (next == 0) next = 1;
  if (isSetCount) ClaimCount = next;
  return next;
}

std::optional<EventClaimCount> DicePanelData::TryGetClaimData(int index) const {
  if (!ClaimDatas) return std::nullopt;
  const EventClaimCount* found = ClaimDatas->Find(index);
  if (found == nullptr) return std::nullopt;
  return *found;
}

std::optional<BaseReward> DicePanelData::GetReward(int position, const RewardDataContainer::RewardEntry& entry) const {
  // Positions count from 1 and claim keys from 0, so position 1 reads key 0.
  const std::optional<EventClaimCount> claim = TryGetClaimData(position - 1);
  // Tier 2 is the default and holds for a claim whose count lies outside 1 to 4.
  std::size_t tier = 2;
  if (!claim) {
    tier = 0;
  } else if (claim->ClaimCount >= 1 && claim->ClaimCount <= 4) {
    tier = 1;
  }
  // An entry with fewer rewards shows its last one, as the world gives it.
  if (entry.rewards.empty()) return std::nullopt;
  // With two rewards, tier 2 is cut to index 1. The empty check above must stay first, since
  // size() - 1 would wrap on an empty list.
  return entry.rewards[std::min(tier, entry.rewards.size() - 1)];
}

}  // namespace Lumaville::Event
