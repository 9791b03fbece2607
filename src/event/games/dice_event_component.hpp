#pragma once
// The dice board's variants (DiceEventComponent: what differs between the anniversary board of
// section 2 and the treasure hunt of section 49) and the board's numbers (DicePanelData: the
// sheet, the claim counts and the position the character stands on).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/tooltip_type.hpp"
#include "data/base_reward.hpp"
#include "data/reward_data_container.hpp"
#include "protocol/section_event_type.hpp"
#include "player/activity_records.hpp"

namespace Lumaville::Event {

enum class DiceNodeType : std::int32_t { Unknown = 0, Nomal = 1, Special = 2 };

class DiceEventComponent {
 public:
  static constexpr float JumpYOffet = 50.0f;
  static constexpr float JumpDuration = 0.5f;

  virtual ~DiceEventComponent() = default;
  virtual std::optional<BaseReward> EventCost() const = 0;
  virtual std::map<DiceNodeType, std::string> NodeImageKeys() const = 0;
  virtual float CharacterYOffset() const = 0;
  virtual std::string DiceButtonLocalizeKey() const = 0;
  virtual TooltipType GetTooltipType() const = 0;
  virtual std::string IconCostumeName() const = 0;

  // The cost's item id; empty without a cost.
  std::string ShowItemId() const;

  // The variant of the dice page on screen (the dice page marked current, anniversary_dice_reward.cpp);
  // null when none.
  static DiceEventComponent* Instance();
  // A new variant: section 49 the treasure hunt, section 2 the anniversary; null for any other.
  static std::unique_ptr<DiceEventComponent> Create(SectionEventType sectionEventType);
  // Whether the player can pay one roll (see the variants' cost).
  static bool IsEnoughCostItem();
  static std::string GetButtonText();
};

class AnniversaryComponent : public DiceEventComponent {
 public:
  std::optional<BaseReward> EventCost() const override;
  std::map<DiceNodeType, std::string> NodeImageKeys() const override;
  float CharacterYOffset() const override { return 30.0f; }
  std::string DiceButtonLocalizeKey() const override { return "dice"; }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00002; }
  std::string IconCostumeName() const override { return "icon_costume"; }
};

class TreasureHuntComponent : public DiceEventComponent {
 public:
  std::optional<BaseReward> EventCost() const override;
  std::map<DiceNodeType, std::string> NodeImageKeys() const override { return {}; }
  float CharacterYOffset() const override { return 45.0f; }
  std::string DiceButtonLocalizeKey() const override { return "dice"; }
  TooltipType GetTooltipType() const override { return TooltipType::sectionevent00049; }
  std::string IconCostumeName() const override { return "sectionevent00049_costume"; }
};

class DicePanelData {
 public:
  DicePanelData(SectionEventType sectionEventType, int childCount);

  int nodeCount = 0;
  std::optional<RewardDataContainer::RewardSheet> RewardDatas;
  std::shared_ptr<Event1YearMap> ClaimDatas;
  int ClaimCount = 0;  // the position the character stands on, from 1
  std::string RewardId;
  std::string BoardId;

  // ClaimCount := the board counter's number + 1; ClaimDatas := the player's claim counts.
  void RefreshClaimDatas();
  // The next position after ClaimCount on the loop: (c + 1) mod nodeCount, 0 becoming 1; stored
  // when isSetCount.
  int GetNextClaimCount(bool isSetCount);
  std::optional<EventClaimCount> TryGetClaimData(int index) const;
  // The reward a node at `position` shows: none yet rewards[0], counts 1-4 rewards[1], else rewards[2].
  std::optional<BaseReward> GetReward(int position, const RewardDataContainer::RewardEntry& entry) const;
};

}  // namespace Lumaville::Event
