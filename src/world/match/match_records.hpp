#pragma once
// The records of the match look-ups: the channels of a public map, the rooms of a player, a club
// and a couple and the wedding lobbies (the party games' are data's,
// data/records/party_game/party_game_records.hpp; the board-game creation's net's,
// data/records/board_game_records.hpp).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/records/party_game/party_game_records.hpp"

namespace Lumaville {

// The channels of one zone ("area") or of several ("areas").
struct QuerySystemMatchRequest {
  std::string area;
  std::optional<std::vector<std::string>> areas;
};
LV_JSON_STRUCT(QuerySystemMatchRequest, (), (area, areas))

// The finder's own request: one channel of one zone.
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

// The room of a player: GetMyRoomPayload (data/records/room_records.hpp) asks, this answers.
struct MyRoomResponse {
  std::string MatchId;
  std::int32_t Size = 0;
};
LV_JSON_STRUCT(MyRoomResponse, (), (MatchId, Size))

// The room of a club (groupId: the club) in a zone.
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

// The marital house of a couple (groupId: the couple's group).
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

struct WeddingQueryResponse {
  std::vector<WeddingMatchInfo> matchInfos;
};
LV_JSON_STRUCT(WeddingQueryResponse, (), (matchInfos))

// The empty object a request without fields sends.
struct EmptyRequest {};
LV_JSON_STRUCT(EmptyRequest, (), ())

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::QuerySystemMatchRequest, Lumaville::QuerySystemChannelMatchRequest,
               Lumaville::SystemChannelInfo, Lumaville::SystemChannelResponse,  Lumaville::MyRoomResponse, Lumaville::GetOrCreateRoomRequest, Lumaville::GetOrCreateRoomResponse,
               Lumaville::MarryRoomMatchRequest, Lumaville::MarryRoomMatchResponse, Lumaville::WeddingMatchInfo,
               Lumaville::WeddingQueryResponse, Lumaville::EmptyRequest)
