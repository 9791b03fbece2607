#pragma once
// The account look-ups and the main scene's start as the client writes them and the world reads
// them (JSON keys: the member names): "get_account" {targetId}, "get_accounts" {targetIds} and
// "trigger_game_start" {clubId, marryId} (null or absent for no club or marriage), and the account the
// look-ups answer, which the client reads into its working account (player/account_records.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.hpp"

namespace Lumaville {

struct GetAccountRequest {
  std::string targetId;
};
LV_JSON_STRUCT(GetAccountRequest, (), (targetId))

// No list at all is no request; an empty list asks for nothing.
struct GetAccountsRequest {
  std::optional<std::vector<std::string>> targetIds;
};
LV_JSON_STRUCT(GetAccountsRequest, (), (targetIds))

struct GameStartRequest {
  std::optional<std::string> clubId;
  std::optional<std::string> marryId;
};
LV_JSON_STRUCT(GameStartRequest, (), (clubId, marryId))

// A time of an account as Unix seconds.
struct AccountTimeRecord {
  std::int64_t seconds = 0;
};
LV_JSON_STRUCT(AccountTimeRecord, (), (seconds))

// The user of an account: its metadata as the text the account holds.
struct AccountUserRecord {
  std::string id;
  std::string username;
  std::string display_name;
  std::string lang_tag;
  std::string metadata;
  AccountTimeRecord create_time;
  AccountTimeRecord update_time;
};
LV_JSON_STRUCT(AccountUserRecord, (), (id, username, display_name, lang_tag, metadata, create_time, update_time))

// "get_account": the user and its wallet as the text the account holds; "get_accounts" a list of them.
struct AccountRecord {
  AccountUserRecord user;
  std::string wallet;
};
LV_JSON_STRUCT(AccountRecord, (), (user, wallet))
using AccountRecords = std::vector<AccountRecord>;

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GetAccountRequest, Lumaville::GetAccountsRequest, Lumaville::GameStartRequest,
               Lumaville::AccountTimeRecord, Lumaville::AccountUserRecord, Lumaville::AccountRecord)
