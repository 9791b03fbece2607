#pragma once
// The sections of the game configuration ("Configs"/"ServerConfigs") the world reads beyond the
// player's, the social and the club's (server_config_records.hpp, club_records.hpp), in the members
// of the client's SystemConfig, PartyGameConfig, MarryConfig and MatchLimit (JSON keys: the member
// names), and the part of the document each feature reads.
#include <cstdint>
#include <string>

#include "base/json/json.hpp"

namespace Lumaville {

struct SystemSection {
  bool cheatEnabled = false;
  std::string auctionReset;
};
LV_JSON_STRUCT(SystemSection, (), (cheatEnabled, auctionReset))

struct HideandseekSection {
  std::int32_t minPlayer = 0;
};
LV_JSON_STRUCT(HideandseekSection, (), (minPlayer))

struct PartyGameSection {
  std::int32_t ticketPerDay = 0;
  std::string ticketItem;
  HideandseekSection hideandseek;
};
LV_JSON_STRUCT(PartyGameSection, (), (ticketPerDay, ticketItem, hideandseek))

struct MarryEngageSection {
  std::string requestItem;
  std::string fromItemId;
  std::string toItemId;
};
LV_JSON_STRUCT(MarryEngageSection, (), (requestItem, fromItemId, toItemId))

struct MarryRegisterSection {
  std::string fromItemId;
  std::string toItemId;
  std::int32_t registerCost = 0;
  std::string registerTicket;
  std::string weddingItemId;
  std::string inviteCardItemId;
  std::int32_t inviteCardTextLimit = 0;
};
LV_JSON_STRUCT(MarryRegisterSection, (),
               (fromItemId, toItemId, registerCost, registerTicket, weddingItemId,
                inviteCardItemId, inviteCardTextLimit))

struct MarryMarrySection {
  std::int32_t furnitureLimit = 0;
  std::int32_t divorceCost = 0;
  std::int32_t normal = 0;
  std::int32_t bonus = 0;
};
LV_JSON_STRUCT(MarryMarrySection, (), (furnitureLimit, divorceCost, normal, bonus))

struct MarrySection {
  MarryEngageSection engage;
  MarryRegisterSection register_;
  MarryMarrySection marry;
};
LV_JSON_STRUCT(MarrySection, (), (engage, register_, marry))
LV_JSON_RENAME(MarrySection, {"register_", "register"})

// Player capacities of realtime matches by kind.
struct MatchLimitSection {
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
LV_JSON_STRUCT(MatchLimitSection, (),
               (addition, boardGame, kkr, marry, myClub, myRoom, system, toyland, wedding,
                monopoly, hideandseek))

// The parts of the game configuration the world reads for one feature each: the marriage's rules,
// the board games' room size, the party games' tickets and rooms, the auction's daily reset, the
// settings' account deletion.
struct MarryServerConfigs {
  MarrySection marry;
};
LV_JSON_STRUCT(MarryServerConfigs, (), (marry))

struct MatchLimitServerConfigs {
  MatchLimitSection matchLimit;
};
LV_JSON_STRUCT(MatchLimitServerConfigs, (), (matchLimit))

struct PartyGameServerConfigs {
  PartyGameSection partyGame;
  MatchLimitSection matchLimit;
};
LV_JSON_STRUCT(PartyGameServerConfigs, (), (partyGame, matchLimit))

struct SystemServerConfigs {
  SystemSection system;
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

LV_JSON_EXTERN(Lumaville::SystemSection, Lumaville::HideandseekSection, Lumaville::PartyGameSection,
               Lumaville::MarryEngageSection, Lumaville::MarryRegisterSection, Lumaville::MarryMarrySection,
               Lumaville::MarrySection, Lumaville::MatchLimitSection)
LV_JSON_EXTERN(Lumaville::MarryServerConfigs, Lumaville::MatchLimitServerConfigs, Lumaville::PartyGameServerConfigs,
               Lumaville::SystemServerConfigs, Lumaville::AccountPlayerSection, Lumaville::AccountServerConfigs)
