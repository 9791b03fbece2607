#pragma once
// An NPC's master-data part ("Static"/"Npcs", npc id -> NPC) as the client and the world both read
// it: the items it likes, its relationship and the relationship's steps (the points reaching a step
// and its reward).
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

struct RawNpcRelationGiftData {
  std::string rewardId;
  std::int32_t rewardAmount = 0;
  std::int32_t relationPoint = 0;
};
LV_JSON_STRUCT(RawNpcRelationGiftData, (), (rewardId, rewardAmount, relationPoint))

struct RawNpcData {
  std::string npcId;
  std::vector<std::string> likeItems;
  std::string relationId;
  std::string ticketItem;
  std::vector<RawNpcRelationGiftData> npcRelations;
};
LV_JSON_STRUCT(RawNpcData, (), (npcId, likeItems, relationId, ticketItem, npcRelations))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::RawNpcRelationGiftData, Lumaville::RawNpcData)
