#pragma once
// The party games' match records: the game enumeration whose member names are the games' text ids,
// the table of available games, each game's scene, and the records of a listed match, its settings,
// the host's edit, a lobby player and the create and list requests.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

enum class ePartyGame : std::int32_t { All = 0, vuduvadidorun = 1, hideandseek = 2 };
LV_JSON_ENUM_NAMES(ePartyGame, All, vuduvadidorun, hideandseek)

class EnumPartyGameExtention {
 public:
  EnumPartyGameExtention() = delete;
  // The member's name; "" for All.
  static std::string ToGameId(ePartyGame game);
  // The text as an ePartyGame: a member name (case counts) or a decimal integer; none otherwise.
  static std::optional<ePartyGame> Parse(std::string_view gameId);
  static bool IsPartyGameId(std::string_view gameId) { return Parse(gameId).has_value(); }
};

// Whether the text is a party-game id (EnumPartyGameExtention::IsPartyGameId).
inline bool IsPartyGameId(std::string_view gameId) { return EnumPartyGameExtention::IsPartyGameId(gameId); }

class PartyGameConfigure {
 public:
  PartyGameConfigure() = delete;
  // All, vuduvadidorun, hideandseek.
  static const std::vector<ePartyGame>& AvaliableGameTypes();
  static bool IsAvaiable(ePartyGame game);
  // True when the text is ToGameId of a listed game ("" through All).
  static bool IsAvaiable(std::string_view gameId);
};

// The additive scene of each party game.
class PartyGameSceneKey {
 public:
  PartyGameSceneKey() = delete;
  static constexpr std::string_view kSceneExtension = ".scene";
  static constexpr std::string_view kVuduvAdidoScene = "PartyGame/Ravov Udoru";
  static constexpr std::string_view kRuDiruDivoveScene = "PartyGame/RuDiruDivove";

  // The scene's content address (the scene and the catalog's scene extension) for vuduvadidorun and
  // hideandseek; empty for any other game.
  static std::string GetPath(ePartyGame partyGame);
};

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

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::QueryMinigameMatchRequest, Lumaville::PartyGameMatchMeta, Lumaville::PartyGameEditMatch,
               Lumaville::PartyGameMatchData, Lumaville::PartyGamePlayerLobbyInfo,
               Lumaville::PartyGameCreateResponse, Lumaville::QueryMinigameMatchResponse)
