#pragma once
// The items a gathering minigame's master record (MinigameData, data/interaction_records.hpp) lists,
// read from its raw arrays with the member names matched without regard to letter case: the
// equipment and the baits ("ItemId", "SkillId"), the rewards ("itemId"). What the spot and the HUD
// read of the record (the two side buttons, what a round consumes) goes with them. An entry that
// is not an object, or names no item, is skipped.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "core/any_case_json.hpp"

namespace Lumaville {

struct MinigameData;

// One item a minigame accepts as equipment or bait; the skill id is carried.
struct MinigameItemData {
  std::string ItemId;
  std::string SkillId;
};
LV_JSON_STRUCT(MinigameItemData, (), (ItemId, SkillId))

// One of a minigame's reward items; carried, the world draws the rewards.
struct MinigameReward {
  std::string itemId;
};
LV_JSON_STRUCT(MinigameReward, (), (itemId))

class MinigameItems {
 public:
  static std::vector<MinigameItemData> Equipments(const MinigameData& minigame);
  static std::vector<MinigameItemData> Baits(const MinigameData& minigame);
  static std::vector<MinigameReward> Rewards(const MinigameData& minigame);

  static bool HasSubinteractionLeft(const MinigameData& minigame);
  static bool HasSubinteractionRight(const MinigameData& minigame);
  static bool IsConsumeRightItem(const MinigameData& minigame);
  static bool IsConsumeStamina(const MinigameData& minigame);
  static bool IsConsumeResource(const MinigameData& minigame);
  // The item ids of the equipment / the baits, in order.
  static std::vector<std::string> PossibleLeftButtonItemIds(const MinigameData& minigame);
  static std::vector<std::string> PossibleRightButtonItemIds(const MinigameData& minigame);
  // The first equipment / bait; empty without one.
  static std::string DefaultLeftImageId(const MinigameData& minigame);
  static std::string DefaultRightImageId(const MinigameData& minigame);
};

}  // namespace Lumaville

LV_PLAYER_JSON_ANY_CASE(Lumaville::MinigameItemData)
LV_PLAYER_JSON_ANY_CASE(Lumaville::MinigameReward)
