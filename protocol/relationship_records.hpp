#pragma once
// The NPC relationship's daily reward claim as the client writes it and the world reads it (JSON
// keys: the member names).
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

// "claim_relationship_reward": the NPC whose relationship step is claimed.
struct NpcRelationPayload {
  std::string npcId;
};
LV_JSON_STRUCT(NpcRelationPayload, (), (npcId))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::NpcRelationPayload)
