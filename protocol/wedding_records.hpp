#pragma once
// The wedding room's request as the client writes it and the world reads it, and the answers of
// the wedding's look-ups (JSON keys: the member names).
#include <cstdint>
#include <string>
#include <vector>

#include "base/json/json.hpp"
#include "protocol/match_lookup_records.hpp"

namespace Lumaville {

// "marry_get_or_create_wedding": the married couple's group.
struct WeddingRoomMatchRequest {
  std::string groupId;
};
LV_JSON_STRUCT(WeddingRoomMatchRequest, (), (groupId))

// Its answer, of the marital house's shape: the wedding's match, its population (0 for one just
// made) and the couple.
using WeddingRoomMatchResponse = MarryRoomMatchResponse;

// One match of "query_wedding_match": a wedding or its party, with the couple's names, its
// population and room size, the couple and the wedding's maker; a wedding whose party opened is
// terminated.
struct WeddingMatchInfo {
  std::string id;
  std::string matchName;
  std::string zoneId;
  std::int32_t population = 0;
  std::int32_t size = 0;
  std::vector<std::string> owners;
  std::string creator;
  bool isTerminated = false;
};
LV_JSON_STRUCT(WeddingMatchInfo, (), (id, matchName, zoneId, population, size, owners, creator, isTerminated))

struct WeddingMatchListResponse {
  std::vector<WeddingMatchInfo> matchInfos;
};
LV_JSON_STRUCT(WeddingMatchListResponse, (), (matchInfos))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::WeddingRoomMatchRequest, Lumaville::WeddingMatchInfo, Lumaville::WeddingMatchListResponse)
