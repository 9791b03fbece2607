#pragma once
// Another player's account as the account requests return it: the user record with its metadata
// parsed, and its wallet. Profile screens, friend lists and visits show players through it.
#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "player/player_records.hpp"
#include "player/wallet.hpp"
#include "services/gameserver/records.hpp"

namespace Lumaville {

// A time as the server writes it: {"seconds": n} (User::UnixTimeInSecond).
struct UnixTimeInSecond {
  std::int64_t seconds = 0;
};
LV_JSON_STRUCT(UnixTimeInSecond, (), (seconds))

struct User {
  using UnixTimeInSecond = ::Lumaville::UnixTimeInSecond;

  std::string Id;
  std::string Username;
  std::string Display_name;
  std::string Lang_tag;
  std::string MetadataString;
  UnixTimeInSecond Create_time;
  UnixTimeInSecond Update_time;
  // Not in the server's JSON.
  lv::DateTimeOffset CreateTime;
  lv::DateTimeOffset UpdateTime;
  ::Lumaville::Metadata Metadata;

  User() = default;
  User(std::string userId, std::string name, ::Lumaville::Metadata metadata);
  // From a user record of the game-server client; its time texts that do not read leave the
  // times empty.
  explicit User(const lv::services::gameserver::User& apiUser);

  // Parses MetadataString while Metadata is still empty (a value already there is kept). Text
  // that is not JSON raises the reader's error.
  void InitializeMetadata();
  // InitializeMetadata, then the times from their Unix seconds (offset zero).
  void Initialize();
};
LV_JSON_STRUCT(User, (), (Id, Username, Display_name, Lang_tag, MetadataString, Create_time, Update_time))
LV_JSON_RENAME(User, {"Id", "id"}, {"Username", "username"}, {"Display_name", "display_name"},
               {"Lang_tag", "lang_tag"}, {"MetadataString", "metadata"}, {"Create_time", "create_time"},
               {"Update_time", "update_time"})

struct AccountBulk {
  ::Lumaville::User User;
  std::string WalletString;
  // The parsed wallet, or the local player's own wallet (shared); absent until initialised.
  std::shared_ptr<::Lumaville::Wallet> Wallet;

  AccountBulk() = default;
  AccountBulk(std::string userId, std::string name, ::Lumaville::Metadata metadata);

  bool IsSelf() const;
  bool IsDeveloper() const { return User.Metadata.IsDeveloper(); }
  bool IsInitialize() const { return !User.Metadata.IsEmpty() && Wallet != nullptr; }

  void Initialize();
  void InitWallet();
  void InitSelfAccount();
  static AccountBulk GetSelfAccount();
};
LV_JSON_STRUCT(AccountBulk, (), (User, WalletString))
LV_JSON_RENAME(AccountBulk, {"User", "user"}, {"WalletString", "wallet"})

}  // namespace Lumaville
