#pragma once
// The sections of the game configuration ("Configs"/"ServerConfigs") that the client's ConfigData
// and the world both read, beyond the player's, the social and the club's
// (server_config_records.hpp, club_records.hpp): the system, the party games, the marriage and the
// match limits (JSON keys: the member names); and the part of the document each world feature reads.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct SystemConfig {
  bool cheatEnabled = false;
  std::string auctionReset;
};
LV_JSON_STRUCT(SystemConfig, (), (cheatEnabled, auctionReset))

struct HideandseekConfig {
  std::int32_t minPlayer = 0;
};
LV_JSON_STRUCT(HideandseekConfig, (), (minPlayer))

struct PartyGameConfig {
  std::int32_t ticketPerDay = 0;
  std::string ticketItem;
  HideandseekConfig hideandseek;
};
LV_JSON_STRUCT(PartyGameConfig, (), (ticketPerDay, ticketItem, hideandseek))

struct MarryEngageConfig {
  std::string requestItem;
  std::string fromItemId;
  std::string toItemId;
};
LV_JSON_STRUCT(MarryEngageConfig, (), (requestItem, fromItemId, toItemId))

struct MarryRegisterConfig {
  std::string fromItemId;
  std::string toItemId;
  std::int32_t registerCost = 0;
  std::string registerTicket;
  std::string weddingItemId;
  std::string inviteCardItemId;
  std::int32_t inviteCardTextLimit = 0;
};
LV_JSON_STRUCT(MarryRegisterConfig, (),
               (fromItemId, toItemId, registerCost, registerTicket, weddingItemId,
                inviteCardItemId, inviteCardTextLimit))

struct MarryMarryConfig {
  std::int32_t furnitureLimit = 0;
  std::int32_t divorceCost = 0;
  std::int32_t normal = 0;
  std::int32_t bonus = 0;
};
LV_JSON_STRUCT(MarryMarryConfig, (), (furnitureLimit, divorceCost, normal, bonus))

struct MarryConfig {
  MarryEngageConfig engage;
  MarryRegisterConfig register_;
  MarryMarryConfig marry;
};
LV_JSON_STRUCT(MarryConfig, (), (engage, register_, marry))
LV_JSON_RENAME(MarryConfig, {"register_", "register"})

// Player capacities of realtime matches by kind.
struct MatchLimit {
  std::int32_t addition = 0;
  std::int32_t boardGame = 0;
  std::int32_t kkr = 0;
  std::int32_t marry = 0;
  std::int32_t myClub = 0;
  std::int32_t myRoom = 0;
  std::int32_t system = 0;
  std::int32_t toyland = 0;
  std::int32_t wedding = 0;
  std::int32_t monopoly = 0;
  std::int32_t hideandseek = 0;
};
LV_JSON_STRUCT(MatchLimit, (),
               (addition, boardGame, kkr, marry, myClub, myRoom, system, toyland, wedding,
                monopoly, hideandseek))

// The parts of the game configuration the world reads for one feature each: the marriage's rules,
// the board games' room size, the party games' tickets and rooms, the auction's daily reset, the
// settings' account deletion.
struct MarryServerConfigs {
  MarryConfig marry;
};
LV_JSON_STRUCT(MarryServerConfigs, (), (marry))

struct MatchLimitServerConfigs {
  MatchLimit matchLimit;
};
LV_JSON_STRUCT(MatchLimitServerConfigs, (), (matchLimit))

struct PartyGameServerConfigs {
  PartyGameConfig partyGame;
  MatchLimit matchLimit;
};
LV_JSON_STRUCT(PartyGameServerConfigs, (), (partyGame, matchLimit))

struct SystemServerConfigs {
  SystemConfig system;
};
LV_JSON_STRUCT(SystemServerConfigs, (), (system))

// "player"."accountDeletionGraceDays": a deactivated account's days before its deletion.
struct AccountPlayerSection {
  std::int32_t accountDeletionGraceDays = 0;
};
LV_JSON_STRUCT(AccountPlayerSection, (), (accountDeletionGraceDays))

struct AccountServerConfigs {
  AccountPlayerSection player;
};
LV_JSON_STRUCT(AccountServerConfigs, (), (player))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::SystemConfig, Lumaville::HideandseekConfig, Lumaville::PartyGameConfig,
               Lumaville::MarryEngageConfig, Lumaville::MarryRegisterConfig, Lumaville::MarryMarryConfig,
               Lumaville::MarryConfig, Lumaville::MatchLimit)
LV_JSON_EXTERN(Lumaville::MarryServerConfigs, Lumaville::MatchLimitServerConfigs, Lumaville::PartyGameServerConfigs,
               Lumaville::SystemServerConfigs, Lumaville::AccountPlayerSection, Lumaville::AccountServerConfigs)
