#pragma once
// Another player's account as the account requests return it: the user record with its metadata
// parsed, and its wallet. Profile screens, friend lists and visits show players through it. Beside
// it, the row data of one user in the community lists.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/json.hpp"
#include "data/records/community_records.hpp"
#include "player/player_records.hpp"
#include "player/wallet.hpp"
#include "services/gameserver/records.hpp"

namespace lv::engine {
class Sprite;
}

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
  std::shared_ptr<const ::Lumaville::Wallet> Wallet;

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

// Where a user of a search result came from.
enum class SearchSource : std::int32_t { Name = 0, Facebook = 1, PSN = 2 };

// One user row of the community lists, the searches and the profile's pickers. The lists hold the
// rows shared (a wallet read sets the wallet of the row the list shows).
struct UserButtonData {
  using Callback = std::function<void(const UserButtonData&)>;
  using Predicate = std::function<bool(const std::string& userId)>;

  std::string userId;
  std::string displayName;
  CommunityCategoryData communityCategoryData;
  ::Lumaville::Metadata metadata;
  std::shared_ptr<const ::Lumaville::Wallet> wallet;
  Callback onSelect;
  Callback onAccept;
  Callback onReject;
  SearchSource searchSource = SearchSource::Name;
  std::shared_ptr<lv::engine::Sprite> fbPic;
  bool isShowOnlineStatus = false;
  lv::DateTimeOffset lastUpdateTime;
  bool isGiftMode = false;
  Predicate canSelect;
  Predicate isSelected;
  bool isClearOnDisable = true;
};

using UserButtonList = std::vector<std::shared_ptr<UserButtonData>>;

}  // namespace Lumaville
