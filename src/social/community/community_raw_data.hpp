#pragma once
// CommunityRawData: the six user lists of the community screen (friends, invitations sent and
// received, blocked users, followed users and followers), assembled from the friend list and the
// follow lists, with each friend's last played time and, on demand, every listed user's wallet;
// kept current while the screen is open from change records. The entries are the friend list's
// own where the user is in it, so a change of State or Wallet shows in both. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lifetime.hpp"
#include "data/records/community_records.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "player/account_records.hpp"
#include "player/wallet.hpp"
#include "social/community/friend.hpp"

namespace lv::services::gameserver {
struct User;
}

namespace Lumaville::CommunityUI {

class CommunityRawData : public lv::core::WithLifetime {
 public:
  // The header of the friend tab: "({0}/{1})" with the count and the cap.
  static constexpr std::int32_t FriendCap = 100;

  CommunityRawData();
  CommunityRawData(const CommunityRawData&) = delete;
  CommunityRawData& operator=(const CommunityRawData&) = delete;
  ~CommunityRawData() { EndLifetime(); }

  // False once these lists are gone: a read that was waiting for the server when the panel
  // holding them closed touches nothing when it ends.
  lv::core::LifetimeToken Alive() const { return AliveToken(); }

  // Reloads the follow lists and the friend list, then rebuilds the six lists, the friends' last
  // played times and the followed users and followers; the wallets are to be read again.
  lv::engine::Task<void> RefreshRawData();
  lv::engine::Task<void> UpdateData();
  void ClearFriendData();
  void SortFriendDataBySubtype();
  // One read of the friends' save objects ("game"/"game" of each friend). A failed read keeps
  // every friend's account update time.
  lv::engine::Task<void> GetFriendLastOnline();
  // The user records of both follow lists in one read; users without a display name, and users
  // the read does not return, are not listed. Follow lists never loaded count as empty.
  lv::engine::Task<void> InitFollowUserData();
  // The user records of both lists, each id once, in first-seen order; nothing when the read
  // gives nothing.
  static lv::engine::Task<std::optional<std::vector<lv::services::gameserver::User>>> GetFollowingUserMetadatas(
      std::vector<std::string> followingUsers, std::vector<std::string> followerUsers);
  void AddUserToFriendDict(CommunitySubtype type, const lv::services::gameserver::User& record);

  // Null for a subtype without a list.
  FriendDict* GetDataOrDefault(CommunitySubtype subtype);
  const FriendDict* GetDataOrDefault(CommunitySubtype subtype) const;
  // 0 for a subtype without a list.
  std::int32_t GetFriendCountBySubtype(CommunitySubtype subtype) const;
  bool HasFriend() const;

  // Applies a change record; true when the tab shown must be drawn again. `profileUser` is the
  // account of the profile that made the record, stored for a user not found in its old list.
  bool TryUpdateDataByActionData(const CommunityActionData* actionData, CommunitySubtype showSubtype,
                                 const User& profileUser);
  bool TryGetDataAndRemoveFriend(CommunitySubtype state, const std::string& userId, bool isUpdateFriendState,
                                 std::shared_ptr<FriendData>& entry);
  void TryAddFriendData(CommunitySubtype state, const std::string& userId, std::shared_ptr<FriendData> entry);
  void UpdateFollowFriend(const CommunityActionData& actionData, const std::shared_ptr<FriendData>& entry);

  // Reads the accounts of every listed user in one request and sets the wallets of their entries
  // and of the given rows. Nothing (no request) when no user is listed; a failed read throws
  // std::runtime_error, no wallet set and IsWalletInit left false.
  lv::engine::Task<std::optional<UserButtonList>> InitWalletData(UserButtonList targetDatas);
  // The distinct ids of the six lists in key order, first seen first, with the lists of each.
  std::vector<std::string> GetFriendUserTypeBindDict(std::map<std::string, std::vector<CommunitySubtype>>& binds) const;
  // One parsed wallet per account, in order; null for a wallet text that does not read (logged).
  static std::vector<std::shared_ptr<WalletData>> GetFriendWallets(const std::vector<AccountBulk>& accounts);
  void SetWalletToFriendDatas(const std::map<std::string, std::vector<CommunitySubtype>>& binds,
                              const std::vector<std::string>& userIds, const std::vector<AccountBulk>& accounts,
                              const std::vector<std::shared_ptr<WalletData>>& wallets, UserButtonList& targetDatas);

  // Exactly the keys friend, pending, request, block, following and follower, in that order.
  std::map<CommunitySubtype, FriendDict> FriendDataDict;
  bool IsWalletInit = false;

 private:
};

}  // namespace Lumaville::CommunityUI
