#pragma once
// The match look-ups as the client asks them and the world answers them: the channels of a public
// map's zones, the room of a player, a club and a couple in a zone (JSON keys: the member names).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

// "query_system_match": the channels of one zone ("area") or of several ("areas").
struct QuerySystemMatchRequest {
  std::string area;
  std::optional<std::vector<std::string>> areas;
};
LV_JSON_STRUCT(QuerySystemMatchRequest, (), (area, areas))

// The finder's own request: one channel of one zone (0: every channel).
struct QuerySystemChannelMatchRequest : QuerySystemMatchRequest {
  std::int32_t ChannelNumber = 0;
};
LV_JSON_STRUCT(QuerySystemChannelMatchRequest, (QuerySystemMatchRequest), (ChannelNumber))

// One zone of one channel: its match and the players in it.
struct SystemChannelInfo {
  std::string Id;
  std::string Area;
  std::int32_t ChannelNumber = 0;
  std::int32_t Population = 0;
  bool IsTerminated = false;
};
LV_JSON_STRUCT(SystemChannelInfo, (), (Id, Area, ChannelNumber, Population, IsTerminated))

struct SystemChannelResponse {
  std::vector<SystemChannelInfo> matchInfos;
};
LV_JSON_STRUCT(SystemChannelResponse, (), (matchInfos))

// "get_or_create_my_room_match": the room of a player (userId: the owner) in a zone.
struct GetMyRoomPayload {
  static constexpr std::string_view DefaultAreaId = "zone_myroom01";

  std::string userId;
  std::string areaId;
};
LV_JSON_STRUCT(GetMyRoomPayload, (), (userId, areaId))

struct MyRoomResponse {
  std::string MatchId;
  std::int32_t Size = 0;
};
LV_JSON_STRUCT(MyRoomResponse, (), (MatchId, Size))

// "club_get_or_create_my_club": the room of a club (groupId: the club) in a zone.
struct GetOrCreateRoomRequest {
  std::string groupId;
  std::string areaId;
};
LV_JSON_STRUCT(GetOrCreateRoomRequest, (), (groupId, areaId))

struct GetOrCreateRoomResponse {
  std::string matchId;
  std::int32_t size = 0;
};
LV_JSON_STRUCT(GetOrCreateRoomResponse, (), (matchId, size))

// "marry_get_or_create_marry": the marital house of a couple (groupId: the couple's group).
struct MarryRoomMatchRequest {
  std::string groupId;
  std::string areaId;
};
LV_JSON_STRUCT(MarryRoomMatchRequest, (), (groupId, areaId))

struct MarryRoomMatchResponse {
  std::string matchId;
  std::int32_t size = 0;
  std::vector<std::string> owners;
};
LV_JSON_STRUCT(MarryRoomMatchResponse, (), (matchId, size, owners))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::QuerySystemMatchRequest, Lumaville::QuerySystemChannelMatchRequest,
               Lumaville::SystemChannelInfo, Lumaville::SystemChannelResponse, Lumaville::GetMyRoomPayload,
               Lumaville::MyRoomResponse, Lumaville::GetOrCreateRoomRequest, Lumaville::GetOrCreateRoomResponse,
               Lumaville::MarryRoomMatchRequest, Lumaville::MarryRoomMatchResponse)
