#pragma once
// OnlineStatus: which friends, followed players and club members are online. The player marks
// itself "online", follows the status of chosen users over the realtime socket (learning at once
// who of them is online) and then hears their status presence events; a user coming online writes
// a local line in the chat. OnlineStatusDataContainer remembers why each user is followed (one or
// more subtypes), its name and whether it is online now. Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/lifetime.hpp"
#include "protocol/shared_enums.hpp"
#include "engine/tasks.hpp"
#include "player/social_services.hpp"

namespace lv::services::gameserver {
struct IStatusPresenceEvent;
}

namespace Lumaville {

namespace OnlineStatusData {

class OnlineStatusDataContainer {
 public:
  struct FollowStatusUserData {
    std::string username;
    std::vector<CommunitySubtype> communitySubtypes;
    bool isOnline = false;
  };

  bool IsUserOnline(const std::string& userId) const;
  const FollowStatusUserData* TryGetFollowStatusData(const std::string& userId) const;
  bool IsFollowOnlineStatus(const std::string& userId) const;
  // A user without a record is ignored.
  void SetOnlineStatus(const std::string& userId, bool isOnline);
  void AddOnlineUsers(const std::vector<std::string>& userIds);
  void AddFollowUserBySubtype(CommunitySubtype subtype, const std::string& userId);
  // Adds the reason (and the name while the stored one is empty), or makes the record offline.
  void AddFollowUserData(CommunitySubtype subtype, const std::string& userId, const std::string& username);
  // False when the user has no record or the record lacks the reason. The last reason gone, the
  // user is set offline and forgotten.
  bool RemoveFollowingUserData(CommunitySubtype subtype, const std::string& userId);
  const std::vector<CommunitySubtype>* TryGetStatusDataByUserId(const std::string& userId) const;
  void RemoveFollowBySubtype(CommunitySubtype subtype, const std::string& userId);
  // The subtype's list itself; null when no user was ever followed under it.
  const std::vector<std::string>* TryGetUserIdsBySubtype(CommunitySubtype subtype) const;
  void ClearDatas();

 private:
  std::unordered_map<std::string, FollowStatusUserData> followStatusUserDict;
  std::map<CommunitySubtype, std::vector<std::string>> followStatusUserBySubtype;
};

}  // namespace OnlineStatusData

class OnlineStatus final : public IOnlineStatus, public lv::core::WithLifetime {
 public:
  static constexpr const char* FriendOnlineKey = "friend_online";
  static constexpr const char* ClubMemberOnlineKey = "clubMember_online";
  static constexpr const char* FollowingOnlineKey = "following_online";

  OnlineStatus();
  ~OnlineStatus() override;
  OnlineStatus(const OnlineStatus&) = delete;
  OnlineStatus& operator=(const OnlineStatus&) = delete;

  // The player's status becomes "online"; then the status presence events come to this object.
  Task<void> Initialize() override;
  Task<void> FollowOnlineStatusBySubtypeAndUserIds(CommunitySubtype subtype,
                                                   std::vector<CommunityMember> members) override;
  Task<void> UnFollowOnlineStatusBySubtype(CommunitySubtype subtype) override;
  // Drops the reason of each user. Only users left without any reason are unfollowed on the
  // server (first; nothing changes when that fails), so a user still followed for another reason
  // keeps its presence events.
  Task<void> UnFollowOnlineStatusBySubtypeAndUserId(CommunitySubtype subtype,
                                                    std::vector<std::string> userIds) override;
  // A user not followed yet is followed as `unidentified` first.
  Task<bool> IsUserOnline(std::string userId, std::string username) override;
  void ClearDatas() override { onlineStatusData_.ClearDatas(); }
  bool IsFollowedUserOnline(const std::string& userId) const override {
    return onlineStatusData_.IsUserOnline(userId);
  }

  // On the main thread: joins (each with its chat line) before leaves; the player's own presence
  // is skipped.
  Task<void> OnReceivedStatusPresence(lv::services::gameserver::IStatusPresenceEvent statusEvent);
  void ApplyStatusPresence(const lv::services::gameserver::IStatusPresenceEvent& statusEvent);
  // "friend_online", else "clubMember_online", else "following_online" by the record's reasons,
  // with the name of the event; nothing for a user not followed or followed only as unidentified.
  void SendOnlineStatusToSystemText(const std::string& userId, const std::string& username) const;
  // The line's text, or nothing (see SendOnlineStatusToSystemText).
  std::optional<std::string> OnlineText(const std::string& userId, const std::string& username) const;

  OnlineStatusData::OnlineStatusDataContainer& Data() { return onlineStatusData_; }
  const OnlineStatusData::OnlineStatusDataContainer& Data() const { return onlineStatusData_; }

 private:
  Task<void> GetAndAddOnlineUser(CommunitySubtype subtype, std::vector<CommunityMember> members);
  void AddUserToFollowStatusDatas(CommunitySubtype subtype, const std::string& userId, const std::string& username);

  OnlineStatusData::OnlineStatusDataContainer onlineStatusData_;
};

}  // namespace Lumaville
