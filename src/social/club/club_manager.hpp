#pragma once
// ClubManager: the club service. It keeps the local player's club holder (ClubData<ClubInfo>,
// loaded at the player load and refreshed after every request that changes the club), sends the
// club requests with their gates and merges their answers, reads clubs, members and activity logs,
// decides the privileges of the player's role, remembers the club whose room the player visits
// (until the player leaves that room's match), tells the club room who is editing it, and posts
// the club's activity lines in the club chat.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks.hpp"
#include "protocol/storage_documents.hpp"
#include "room/function/room_editor_info.hpp"
#include "social/club/club_data.hpp"

namespace Lumaville {

struct ItemInstance;
struct ClubRewardSetData;

// A value of an activity line: a text or a number.
using ActivityValue = std::variant<std::string, std::int64_t>;

class ClubManager {
 public:
  // The club leaderboard.
  static constexpr std::string_view LeaderboardId = "tour0001";
  // Appended to a club id, it names the club's activity log in "ClubMetadata".
  static constexpr std::string_view ClubActivityTag = StorageDocuments::kClubActivityLogTag;
  // Appended to a club id, it names the club room's stored layout.
  static constexpr std::string_view ClubAreaTag = StorageDocuments::kClubAreaTag;
  // Appended to a club id, it names the club's shared record in "ClubMetadata".
  static constexpr std::string_view ClubInfoTag = StorageDocuments::kClubInfoTag;
  static constexpr std::string_view ClubMetadataCollection = StorageDocuments::kClubMetadata;

  // The club's shared record ("ClubMetadata", clubId + ":ClubInfo") as its common part (the
  // profile with the house's points); none when there is none. A failed read faults the task.
  static lv::engine::Task<std::shared_ptr<BaseClubInfo>> GetClubInfo(std::string clubId);

  static ClubManager& Instance();
  ClubManager();

  const std::string& VisitingClubId() const { return visitingClubId_; }
  const std::string& VisitingClubName() const { return visitingClubName_; }
  const std::shared_ptr<const ClubMetadata>& VisitingClubMetadata() const { return visitingClubMetadata_; }
  // The local player's own club record, when the clubs module has it.
  std::shared_ptr<const ClubMetadata> MyClubMetadata;

  // Records the visited club. Without metadata: the player's own club's record for the player's
  // club, else the record already held (with none, the visit's id and name are first emptied).
  void SetVisitingClub(std::string clubId, std::shared_ptr<const ClubMetadata> clubMeta);
  // Ends the visit and takes itself off the match module's leave notification.
  void OnLeaveMatchResetVisitingClub();
  // Puts OnLeaveMatchResetVisitingClub on the match module's leave notification (once).
  void ResetVisitOnNextLeave();

  // Who is editing the club room (kept for the whole run).
  RoomEditorInfo& EditorInfo() { return roomEditorInfo_; }
  // The system match message EditingRoom {MyClub, true/false, own id} (started, not awaited).
  static void SendEditingClub();
  static void SendEndEditClub();

  // Posts a club activity line to the club chat: a LogMessage with the key "club_log_" + the
  // action's name and the values as its arguments, sent as a rich GroupActivity line (nothing
  // without a chat module).
  static void SendClubChatActivity(ClubActivityAction action, const std::vector<ActivityValue>& values);
  static void SendClubChatActivity(ClubActivityAction action, const std::vector<std::string>& values);

  // The local player's club holder (PlayerData's club), kept for the whole run.
  ClubData<ClubInfo>& PlayerClub() { return *playerClub_; }
  // The kicked handler on the chat's kick event, added once.
  void SubscribeOnGotKick(void (*handler)());
  // The club record reloads (not awaited) at the player's daily reset; added once.
  void SubscribeDailyReset();

  // The club record and reward set a club request answered, merged into the player's holder.
  void UpdateClubInfo(std::shared_ptr<ClubInfo> clubInfo, const ClubRewardSetData& clubRewardSet);

  // ---- reads
  using MemberMap = ClubData<ClubInfo>::MemberMap;
  using RequestMap = ClubData<ClubInfo>::RequestMap;
  // The full record "ClubMetadata"/clubId + ":ClubInfo"; none when there is none.
  static lv::engine::Task<std::shared_ptr<ClubInfo>> GetFullClubInfo(std::string clubId);
  // The club's activity log ("ClubMetadata"/clubId + ":ClubActivityLogs", its "activityLogs");
  // empty when there is none or it does not read.
  static lv::engine::Task<std::vector<ClubActivityLog>> GetClubActivityLogs(std::string clubId);
  // The user's club record (the full one for the local player, the group's summary for another)
  // and the user's pending requests: (none, none) for an empty id, (none, empty) without groups.
  template <class T>
  static lv::engine::Task<std::pair<std::shared_ptr<T>, std::shared_ptr<RequestMap>>> GetClubInfoAndJoinRequestsByUserId(
      std::string userId);
  // Every member and join request of the club, all pages from the cursor, by state; the local
  // player follows the online state of the other members.
  static lv::engine::Task<MemberMap> GetAllMembers(std::string clubId, std::string cursor);
  // One page of the club list, each summary with its group; (empty, the cursor given) without a page.
  static lv::engine::Task<std::pair<std::vector<ClubMetadata>, std::string>> GetClubList(std::string cursor);
  // The own club's rank on "tour0001"; "-" without a record.
  static lv::engine::Task<std::string> GetClubRank();
  // The own club's counter toward the gacha's guaranteed reward, from a fresh read of its full
  // record; without a counter there, {the first guaranteed reward's item, 0}; without a club,
  // such a reward or such a gacha, the empty counter.
  static lv::engine::Task<GachaMachineCount> GetOwnClubGachaCount(std::string gachaId);

  // ---- gates
  static constexpr std::int32_t kClubLevel = 20;
  // Level 20 or more; else, with showAlert, "club_lock" with 20.
  static bool CheckPlayerLevelCanJoinOrCreate(bool showAlert);
  // The level gate and the rejoin delay (AvailableAt passed; else, with showAlert, "club_delay_quit").
  static bool CheckPlayerCanRequestJoinClub(bool showAlert = false);
  // (false, "club_create_already_member") in a club; (false, the remaining delay) while the
  // rejoin delay runs; else (true, "").
  static std::pair<bool, std::string> CanCreateClub();
  // (true, "") for the head; else (false, "club_disband_not_member").
  static std::pair<bool, std::string> CanDisbandClub();
  // The creation panel, past the level gate.
  static void OpenCreateClubPanel();
  // An alert of the key; closing it opens the creation panel again.
  static void ShowAlertFailedCreateClub(std::string localizeKey);

  // ---- requests: true on success; the player's club and records follow the answer.
  static lv::engine::Task<bool> RequestCreateClub(std::string name);
  static lv::engine::Task<bool> RequestDisbandClub();
  // Refused without a club id or while the player has a club; "club_join_success" or "club_join_failed".
  static lv::engine::Task<bool> RequestJoinClub(std::string clubId);
  static lv::engine::Task<bool> CancelJoinClub(std::string clubId);
  static lv::engine::Task<bool> RequestLeaveClub(std::string clubId);
  // The applicants without a club (CheckApprovingUsers); those in another club are rejected.
  static lv::engine::Task<bool> RequestApprovePlayer(std::string clubId, std::vector<std::string> userIds);
  static lv::engine::Task<std::vector<std::string>> CheckApprovingUsers(std::vector<std::string> userIds);
  static lv::engine::Task<bool> RequestRejectPending(std::string clubId, std::vector<std::string> userIds);
  static lv::engine::Task<bool> RequestKickPlayer(std::string userId);
  static lv::engine::Task<bool> RequestPromotePlayer(std::string userId, ClubMemberState clubMemberState,
                                                     bool isRefreshMemberDatas);
  static lv::engine::Task<bool> RequestDemotePlayer(std::string userId, ClubMemberState memberState);
  static lv::engine::Task<bool> RequestDiscardClubItem(std::string itemId, std::int32_t amount);
  static lv::engine::Task<bool> RequestClubCheckIn();
  // Absent texts stay as they are (sent as null).
  static lv::engine::Task<bool> RequestUpdate(std::optional<std::string> notice, std::optional<std::string> announcement,
                                              std::optional<std::string> profileImage);
  static lv::engine::Task<bool> RequestUpdateProfileImage(std::string imageKey);
  static lv::engine::Task<bool> RequestDonate(std::int32_t mintMultiply, std::int32_t moonMultiply);
  static lv::engine::Task<bool> RequestUpgrade();
  static lv::engine::Task<bool> RequestBuyBagCap(std::int32_t slot);
  // The task under the alpha overlay, which comes down on every ending.
  static lv::engine::Task<bool> ExecuteWithAlphaOverlay(std::function<lv::engine::Task<bool>()> task);

  // None for an empty id; the player's role for the own club; JoinRequest for a club the player
  // has asked to join; else None (the holder's answer).
  ClubMemberState GetMemberStateByClubId(const std::string& clubId) const;

  // The local player's own club (empty without one) and the player's role in it, as last loaded.
  const std::string& MyClubId() const { return playerClub_->Id; }
  ClubMemberState MyMemberState() const {
    return playerClub_->HasClub() ? playerClub_->MemberState : ClubMemberState::None;
  }
  void SetMyClub(std::string clubId, ClubMemberState state);
  // Reloads the player's club with its members.
  static lv::engine::Task<void> RefreshMyClub();

  // Whether the role in the own club allows the action in the club clubId: approve, kick,
  // announce, notice and reject for the leader and the admins; promote, demote, rename and disband
  // for the leader; purchase_floor and roomEdit for the leader and the admins while the visited
  // club is the own club; every other action always. A club that is not the own one allows none
  // of the ruled actions.
  bool GetPrivilege(ClubActivityAction action, const std::string& clubId) const;
  // GetPrivilege in the club targetClubId, the own club when empty; false without a club.
  bool CheckPermission(ClubActivityAction action, const std::string& targetClubId = std::string()) const;

  // The warehouse of the club AreaData::LastVisitedClubId as its full record holds it, read
  // afresh: every item with an amount, as new entries, in the record's order. The read also
  // becomes Warehouse(). No club, no record or no items: an empty list; a failed read faults.
  static lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> GetCurrentClubInventoryItems();
  // The warehouse last read (empty before the first read): what it can take back.
  const ClubInventory& Warehouse() const { return *warehouse_; }

  static void ResetForTests();

 private:
  std::unique_ptr<ClubData<ClubInfo>> playerClub_;
  lv::Connection kickHandler_;
  lv::Connection dailyHandler_;
  std::string visitingClubId_;
  std::string visitingClubName_;
  std::shared_ptr<const ClubMetadata> visitingClubMetadata_;
  lv::Connection leaveHandler_;
  RoomEditorInfo roomEditorInfo_;
  std::shared_ptr<ClubInventory> warehouse_;

};

}  // namespace Lumaville
