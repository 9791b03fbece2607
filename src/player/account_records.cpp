/*
 * Builds account records from plain values, from a game-server user or from JSON text, and fills
 * in the parts that have to be parsed. Initialize is the step for records read from JSON: it
 * parses the metadata, converts the times and then builds the wallet. The local player's record
 * takes its values from PlayerData and shares the wallet of PlayerHub.
 */
#include "player/account_records.hpp"

#include <utility>

#include "player/player_data.hpp"
#include "player/player_hub.hpp"

namespace Lumaville {

// The name serves as both Username and Display_name. Username is declared first and copies it;
// moving it there would leave Display_name empty.
User::User(std::string userId, std::string name, ::Lumaville::Metadata metadata)
    : Id(std::move(userId)), Username(name), Display_name(std::move(name)), Metadata(std::move(metadata)) {}

User::User(const lv::services::gameserver::User& apiUser)
    : Id(apiUser.Id),
      Username(apiUser.Username),
      Display_name(apiUser.DisplayName),
      Lang_tag(apiUser.LangTag),
      MetadataString(apiUser.Metadata) {
  // Metadata text that does not parse throws out of the constructor, so no half-built record
  // results.
  InitializeMetadata();
  CreateTime = lv::DateTimeOffset::TryParse(apiUser.CreateTime).value_or(lv::DateTimeOffset());
  UpdateTime = lv::DateTimeOffset::TryParse(apiUser.UpdateTime).value_or(lv::DateTimeOffset());
}

void User::InitializeMetadata() {
  if (!Metadata.IsEmpty() || MetadataString.empty()) return;
  Metadata = lv::json::Parse<::Lumaville::Metadata>(MetadataString);
}

void User::Initialize() {
  InitializeMetadata();
  // Reads the JSON seconds, not the times already stored. A record built from a game-server user
  // leaves those seconds at 0, so calling Initialize on it would set both times to the start of
  // 1970.
  CreateTime = lv::DateTimeOffset::FromUnixTimeSeconds(Create_time.seconds);
  UpdateTime = lv::DateTimeOffset::FromUnixTimeSeconds(Update_time.seconds);
}

AccountBulk::AccountBulk(std::string userId, std::string name, ::Lumaville::Metadata metadata)
    : User(std::move(userId), std::move(name), std::move(metadata)) {}

bool AccountBulk::IsSelf() const { return User.Id == PlayerData::UserId; }

void AccountBulk::Initialize() {
  User.Initialize();
  InitWallet();
}

void AccountBulk::InitWallet() {
  auto wallet = std::make_shared<::Lumaville::Wallet>();
  // Empty text is not valid JSON, so an absent wallet is read as an empty object.
  wallet->Init(WalletString.empty() ? std::string_view("{}") : std::string_view(WalletString));
  // Assigned only after Init has succeeded; if it throws, the record keeps the wallet it had.
  Wallet = std::move(wallet);
}

void AccountBulk::InitSelfAccount() { Wallet = PlayerHub::SharedWallet(); }

// The wallet is still absent in the result, so IsInitialize stays false until InitSelfAccount
// attaches the shared one.
AccountBulk AccountBulk::GetSelfAccount() {
  return AccountBulk(PlayerData::UserId, PlayerData::Name, PlayerData::Metadata);
}

}  // namespace Lumaville
