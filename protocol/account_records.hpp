#pragma once
// The account look-ups and the main scene's start as the client writes them and the world reads
// them (JSON keys: the member names): "get_account" {targetId}, "get_accounts" {targetIds} and
// "trigger_game_start" {clubId, marryId} (null or absent for no club or marriage).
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

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GetAccountRequest, Lumaville::GetAccountsRequest, Lumaville::GameStartRequest)
