#pragma once
// Relationship: the player's relationship points with the NPCs (the activity record's map by
// relationship id), the steps of the NPC ladders they reach, the claim of a step's reward (request
// "claim_relationship_reward") and the maximum. It keeps nothing: every answer reads the record of
// the moment. Main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/tasks.hpp"

namespace Lumaville {

struct NpcData;

class Relationship {
 public:
  // The points (0 without an entry).
  static std::int32_t GetRelationshipPoint(std::string_view relationshipId);
  // The step of the points lies above the step of the last claim.
  static bool ShouldRequestDailyReward(std::string_view relationshipId);
  // Starts the claim when the step the points reach carries a reward.
  static void CheckDailyReward(const NpcData& npcData);
  // The claim of the reached step (true with nothing to claim); the answer is merged.
  static lv::engine::Task<bool> RequestRelationshipReward(std::string npcId, std::string relationshipId);
  // The points reach the ladder's maximum.
  static bool IsMaxRelationPoint(std::string_view relationshipId);
  static void ShowRelationshipMaxNotification();
};

}  // namespace Lumaville
