#pragma once
// The payloads of the quest procedures ("quest_start", "quest_update", "quest_progress",
// "quest_reward", "quest_finish", "quest_cancel") as the client writes them and the world reads
// them; a list written as null is left out by the world.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

struct QuestClaimItemPayload {
  std::string itemId;
  std::int32_t count = 0;
};
LV_JSON_STRUCT(QuestClaimItemPayload, (), (itemId, count))

struct QuestRequestPayload {
  std::string questId;
  std::optional<std::vector<QuestClaimItemPayload>> claimItems;
  std::optional<std::vector<std::string>> addKeyIds;
  std::optional<std::vector<std::string>> removeKeyIds;
  std::optional<std::string> keyId;
  std::optional<bool> isFinishQuest;
};
LV_JSON_STRUCT(QuestRequestPayload, (), (questId, claimItems, addKeyIds, removeKeyIds, keyId, isFinishQuest))

struct QuestCancelPayload {
  std::vector<std::string> questIds;
};
LV_JSON_STRUCT(QuestCancelPayload, (), (questIds))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::QuestClaimItemPayload, Lumaville::QuestRequestPayload, Lumaville::QuestCancelPayload)
