#pragma once
// The payloads of RuDiruDivove's client requests and server pushes (MTFGameOpCode). JSON keys are
// the member names, case included, except two that travel under keys of their own: the bush
// count as "jar" and a reward's bonus item as "box". The main state (671) travels as bare text.
// A position pair is a point of the ground plane: world x, then world z.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "base/json/json.hpp"
#include "base/json/ordered_map.hpp"
#include "protocol/rudirudivove_codes.hpp"

namespace Lumaville {

LV_JSON_ENUM(MTFGameOpCode, PlayAttackAnimation, MarkReady, MarkNotReady, GenerateMap, PlayerSpawn, PlayerMoved,
             PlayerHide, PlayerAttack, PlayerUseSkill, CheatSetSeed, CheatNextParse, GameStateChanged, GameParseChanged,
             RoleUpdate, ParseHideUpdate, PlayerDead, UpdateScore, JarBreak, EndGameReward, PlayerRevive, WaitingReady)
LV_JSON_ENUM(eMTFPlayerRole, RoleUnassign, RoleHider, RoleSeeker)
LV_JSON_ENUM(eMTFMainStateType, None, Lobby, Playing, End, Error)
LV_JSON_ENUM(eMTFParseStateType, ParseWaiting, ParseHide, ParseSeek, ParseRoundResult, ParseGameInit, ParseMatchResult)

// The member name of a code ("PlayerHide"), or its number for a code that is none.
std::string MTFGameOpCodeName(std::int64_t code);

// 672.
struct MTFGameParseChangeMessage {
  std::int32_t parseId = 0;
  std::int32_t match = 0;
  std::int32_t round = 0;
  float duration = 0;
  float duration_sec = 0;
};
LV_JSON_STRUCT(MTFGameParseChangeMessage, (), (parseId, match, round, duration, duration_sec))

// 673: user id to role number.
struct MTFPlayerRoleUpdateMessage {
  lv::OrderedMap<std::string, std::int32_t> roles;
};
LV_JSON_STRUCT(MTFPlayerRoleUpdateMessage, (), (roles))

struct MTFParameter {
  std::int32_t bushCount = 0;
};
LV_JSON_STRUCT(MTFParameter, (), (bushCount))
LV_JSON_RENAME(MTFParameter, {"bushCount", "jar"})

// 674.
struct MTFParseHideUpdateMessage {
  std::optional<MTFParameter> parameter;
};
LV_JSON_STRUCT(MTFParseHideUpdateMessage, (), (parameter))

// 640 request and push.
struct MTFPlayerHideMessage {
  std::string playerId;
  bool isHide = false;
  std::int32_t index = 0;
};
LV_JSON_STRUCT(MTFPlayerHideMessage, (), (playerId, isHide, index))

// 633: posY carries the world z.
struct MTFPlayerMoveMessage {
  std::string playerId;
  float posX = 0;
  float posY = 0;
};
LV_JSON_STRUCT(MTFPlayerMoveMessage, (), (playerId, posX, posY))

// 641 request.
struct MTFPlayerAttactMessage {
  std::string playerId;
  std::int32_t index = 0;
};
LV_JSON_STRUCT(MTFPlayerAttactMessage, (), (playerId, index))

// 641 push.
struct MTFPlayerAttackMessage {
  std::string playerId;
  std::int32_t index = 0;
};
LV_JSON_STRUCT(MTFPlayerAttackMessage, (), (playerId, index))

// 642 request and push; targetIndex 0 for a skill without a bush.
struct MTFPlayerUseSkillMessage {
  std::string playerId;
  std::string skillId;
  std::int32_t targetIndex = 0;
};
LV_JSON_STRUCT(MTFPlayerUseSkillMessage, (), (playerId, skillId, targetIndex))

// 675.
struct MTFPlayerDeadMessage {
  std::string playerId;
};
LV_JSON_STRUCT(MTFPlayerDeadMessage, (), (playerId))

// 681.
struct MTFRevivePlayerMessage {
  std::string playerId;
};
LV_JSON_STRUCT(MTFRevivePlayerMessage, (), (playerId))

// 678.
struct MTFJarBreakMessage {
  std::int32_t index = 0;
};
LV_JSON_STRUCT(MTFJarBreakMessage, (), (index))

struct MTFPlayerScoreAndRank {
  std::string userId;
  std::int32_t score = 0;
  std::int32_t rank = 0;
};
LV_JSON_STRUCT(MTFPlayerScoreAndRank, (), (userId, score, rank))

// 677.
struct MTFPlayerScoreUpdate {
  std::optional<std::vector<MTFPlayerScoreAndRank>> scores;
};
LV_JSON_STRUCT(MTFPlayerScoreUpdate, (), (scores))

struct MTFItem {
  std::string itemId;
  std::int32_t tier = 0;
};
LV_JSON_STRUCT(MTFItem, (), (itemId, tier))

// One player's end of the game: the picked card's item, the bonus of rank 1 (under "box"), the
// three other cards, the reward set as the server gave it (kept as read).
struct MTFPlayerReward {
  std::string userId;
  boost::json::value rewardSet;
  std::int32_t finalRewardCount = 0;
  MTFItem item;
  std::optional<MTFItem> bonusItem;
  std::vector<MTFItem> leftOverItems;
  std::int32_t rank = 0;
  std::int32_t score = 0;
};
LV_JSON_STRUCT(MTFPlayerReward, (), (userId, rewardSet, finalRewardCount, item, bonusItem, leftOverItems, rank, score))
LV_JSON_RENAME(MTFPlayerReward, {"bonusItem", "box"})

// 680.
struct MTFEndGameRewardMessage {
  std::vector<MTFPlayerReward> players;
};
LV_JSON_STRUCT(MTFEndGameRewardMessage, (), (players))

// The game's data asset ("Data/GameData/RuDiruDivove/Bushes", read by the scene and the world):
// the bush sets by their count (positions in bush id order, from 1) and the lobby area.
struct MTFBushPoint {
  float x = 0;
  float z = 0;
};
LV_JSON_STRUCT(MTFBushPoint, (), (x, z))

struct MTFLobbyArea {
  float x = 0;
  float z = 0;
  float width = 0;
  float depth = 0;
};
LV_JSON_STRUCT(MTFLobbyArea, (), (x, z, width, depth))

struct MTFGameSettings {
  lv::OrderedMap<std::string, std::vector<MTFBushPoint>> bushSets;
  MTFLobbyArea lobbyArea;
  float reach = 0;
};
LV_JSON_STRUCT(MTFGameSettings, (), (bushSets, lobbyArea, reach))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::MTFBushPoint, Lumaville::MTFLobbyArea, Lumaville::MTFGameSettings)
LV_JSON_EXTERN(Lumaville::MTFGameParseChangeMessage, Lumaville::MTFPlayerRoleUpdateMessage, Lumaville::MTFParameter,
               Lumaville::MTFParseHideUpdateMessage, Lumaville::MTFPlayerHideMessage, Lumaville::MTFPlayerMoveMessage,
               Lumaville::MTFPlayerAttactMessage, Lumaville::MTFPlayerAttackMessage, Lumaville::MTFPlayerUseSkillMessage,
               Lumaville::MTFPlayerDeadMessage, Lumaville::MTFRevivePlayerMessage, Lumaville::MTFJarBreakMessage,
               Lumaville::MTFPlayerScoreAndRank, Lumaville::MTFPlayerScoreUpdate, Lumaville::MTFItem,
               Lumaville::MTFPlayerReward, Lumaville::MTFEndGameRewardMessage)
