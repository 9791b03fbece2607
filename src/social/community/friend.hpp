#pragma once
// Friend: the local player's friend relationships as the friends API holds them (mutual friends,
// invitations sent and received, blocked users), loaded whole and kept by user id and by state,
// with the relationship changes screens report applied locally between loads. FriendData is one
// entry; NotiCategoryConst binds the community menus and tabs to their red-dot categories.
// Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "base/json/ordered_map.hpp"
#include "data/records/community_records.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "player/social_services.hpp"
#include "player/wallet.hpp"

namespace lv::services::gameserver {
struct Friend;
struct User;
}

namespace Lumaville {

// One user of a community list; the friend list and the community tabs share the same object.
class FriendData {
 public:
  // The relationship now (local changes move it); Subtype keeps the one the entry was made with.
  CommunitySubtype State = CommunitySubtype::normal;
  CommunitySubtype Subtype = CommunitySubtype::normal;
  ::Lumaville::User User;
  ::Lumaville::Metadata Metadata;
  // Null until SetWallet.
  std::shared_ptr<const ::Lumaville::Wallet> Wallet;
  // The account's update time; the community lists put the user's last played time in.
  lv::DateTimeOffset LastUpdateTime;

  FriendData(CommunitySubtype state, ::Lumaville::User user);
  virtual ~FriendData() = default;

  void SetWallet(const WalletData& amounts);
  // A new entry of the current State and the same user: its Subtype is that State, its metadata
  // and time are taken again from the user, and it has no wallet.
  virtual std::shared_ptr<FriendData> Clone() const;
  std::shared_ptr<FriendData> Clone(bool /*convertPlayerInfo*/) const { return Clone(); }
};

using FriendDict = lv::OrderedMap<std::string, std::shared_ptr<FriendData>>;

namespace ExtensionIApiFriend {
// An entry of the record's state and user. A metadata text that does not read is logged and the
// user kept without metadata.
std::shared_ptr<FriendData> CloneToFriendData(const lv::services::gameserver::Friend& record);
// An entry of the state for a user record of the server, with the same fallback.
std::shared_ptr<FriendData> ToFriendData(CommunitySubtype state, const lv::services::gameserver::User& apiUser);
}  // namespace ExtensionIApiFriend

class Friend final : public IFriendLists {
 public:
  Friend();

  // ---- the seam of the player's Community
  lv::engine::Task<void> RefreshFriendsData() override;
  // Entries of friend, pending, request or block; -1 for any other subtype.
  std::int32_t GetFriendCountBySubtype(CommunitySubtype subtype) const override;
  std::vector<CommunityMember> GetFriendsBySubtype(CommunitySubtype subtype) const override;

  // The whole list, every state, in the server's order (pages of 100); a failed page ends the
  // read with what came before it.
  static lv::engine::Task<std::vector<lv::services::gameserver::Friend>> GetFriendDataDict();
  void UpdateFriendDatasByRawData(const std::vector<lv::services::gameserver::Friend>& records);
  // Into FriendsDataDict and the dictionary of its state (adding or replacing); never out of
  // another state's dictionary.
  void UpdateFriendData(const std::string& userId, const lv::services::gameserver::Friend& record);
  // Reads the list again and stores the one record of the user: its state, or `normal` (nothing
  // changed) when the server lists no such user.
  lv::engine::Task<CommunitySubtype> UpdateFriendAndGetState(std::string userId);
  void ClearData();

  // Null for any subtype other than friend, pending, request and block.
  FriendDict* GetFriendDataDictBySubtype(CommunitySubtype subtype);
  const FriendDict* GetFriendDataDictBySubtype(CommunitySubtype subtype) const;
  std::shared_ptr<FriendData> GetFriendDataByUserId(const std::string& userId) const;
  // From the last load: a local UpdateState does not change them.
  CommunitySubtype GetFriendSubtypeByUserId(const std::string& userId) const;
  bool IsFriend(const std::string& userId) const;
  // The ids of a state's dictionary in its order; empty for a subtype without one.
  std::vector<std::string> GetUserIdsBySubtype(CommunitySubtype subtype) const;
  bool HasFriendRequest() const;

  static bool IsStateUpdate(const CommunityUI::CommunityActionData* actionData);
  // Moves the user between the state dictionaries (FriendsDataDict is left as loaded). `user` is
  // stored when the user is not in the old state's dictionary.
  void UpdateState(const CommunityUI::CommunityActionData* actionData, const ::Lumaville::User& user);
  bool TryRemoveUserFromPreviousState(const CommunityUI::CommunityActionData& actionData,
                                      const ::Lumaville::User& user, std::shared_ptr<FriendData>& entry);
  void TryAddUserToReplaceState(const CommunityUI::CommunityActionData& actionData,
                                std::shared_ptr<FriendData> entry);

  FriendDict FriendsDataDict;
  // Exactly the keys friend, pending, request and block.
  std::map<CommunitySubtype, FriendDict> FriendsDataBySubtype;
  // Set by the friend-request notification until the next full load.
  bool HasNotiFriendRequest = false;
};

// The red-dot categories of the community menu and tab buttons.
class NotiCategoryConst {
 public:
  static const std::map<CommunityCategory, std::vector<NotiCategory>>& NotiCommunityCategory();
  static const std::map<CommunitySubtype, std::vector<NotiCategory>>& NotiCommunitySubtype();
};

}  // namespace Lumaville
