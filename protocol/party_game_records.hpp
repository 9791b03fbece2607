#pragma once
// The party games' records both sides read: the create and list requests, a listed match and its
// settings, the host's edit, a lobby player, the create and list answers and the lobby's ready map.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "base/json/ordered_map.hpp"

namespace Lumaville {

// The payload of the create requests and of the list query.
struct QueryMinigameMatchRequest {
  std::string hostUserId;
  std::string ghostType;
  std::int32_t difficulty = 0;
  std::string gameId;
  std::string matchName;
  std::int32_t maxPlayer = 0;
};
LV_JSON_STRUCT(QueryMinigameMatchRequest, (), (hostUserId, ghostType, difficulty, gameId, matchName, maxPlayer))

// The settings of a match. The world never lists `password`; a host's edit carries it.
struct PartyGameMatchMeta {
  std::int32_t maxPlayer = 0;
  std::string matchName;
  bool hasPassword = false;
  std::string hostUserId;
  std::string gameId;
  std::string password;
  bool isPlaying = false;
  std::int32_t playerCount = 0;
  std::int32_t difficulty = 0;
  std::string ghostType;
};
LV_JSON_STRUCT(PartyGameMatchMeta, (),
               (maxPlayer, matchName, hasPassword, hostUserId, gameId, password, isPlaying, playerCount, difficulty,
                ghostType))

// The edit form of a match.
struct PartyGameEditMatch {
  std::int32_t maxPlayer = 0;
  std::string matchName;
  std::string password;
  std::int32_t difficulty = 0;
  std::string ghostType;
};
LV_JSON_STRUCT(PartyGameEditMatch, (), (maxPlayer, matchName, password, difficulty, ghostType))

// One listed match.
struct PartyGameMatchData {
  std::string matchId;
  PartyGameMatchMeta meta;
  std::int32_t population = 0;
  bool isPlaying = false;

  PartyGameEditMatch GetMatchEditMsg() const {
    return PartyGameEditMatch{meta.maxPlayer, meta.matchName, meta.password, meta.difficulty, meta.ghostType};
  }
};
LV_JSON_STRUCT(PartyGameMatchData, (), (matchId, meta, population, isPlaying))

// One player of a lobby; it travels under the keys "id", "displayName", "host" and "status".
struct PartyGamePlayerLobbyInfo {
  std::string id;
  std::string name;
  bool isHost = false;
  bool isReady = false;
};
LV_JSON_STRUCT(PartyGamePlayerLobbyInfo, (), (id, name, isHost, isReady))
LV_JSON_RENAME(PartyGamePlayerLobbyInfo, {"name", "displayName"}, {"isHost", "host"}, {"isReady", "status"})

// The answer of the create requests.
struct PartyGameCreateResponse {
  std::string matchId;
};
LV_JSON_STRUCT(PartyGameCreateResponse, (), (matchId))

struct QueryMinigameMatchResponse {
  std::vector<PartyGameMatchData> matchInfos;
};
LV_JSON_STRUCT(QueryMinigameMatchResponse, (), (matchInfos))

// 616 (push): every player's ready flag by user id, in the order the players joined (the host's
// always true).
using PartyGameReadyMap = lv::OrderedMap<std::string, bool>;

// The push's text, and the map a push's text holds (lv::json::JsonError when it is no such map,
// naming the member that is not a flag).
std::string WriteReadyMap(const PartyGameReadyMap& map);
PartyGameReadyMap ReadReadyMap(std::string_view text);

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::QueryMinigameMatchRequest, Lumaville::PartyGameMatchMeta, Lumaville::PartyGameEditMatch,
               Lumaville::PartyGameMatchData, Lumaville::PartyGamePlayerLobbyInfo,
               Lumaville::PartyGameCreateResponse, Lumaville::QueryMinigameMatchResponse)
