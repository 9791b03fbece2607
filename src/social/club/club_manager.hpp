#pragma once
// ClubManager: the clubs module. What the world asks of it so far: the tag of a club room's area
// key, the club whose room the local player visits (id, name, metadata), which ends when the
// player leaves that room's match; who is editing the club room and the EditingRoom senders; the
// club's activity lines; the club record a room save answers; the player's own club and role as
// the server lists the player's groups, the privileges the role gives, and the visited club's
// warehouse.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "engine/tasks.hpp"
#include "protocol/storage_documents.hpp"
#include "room/function/room_editor_info.hpp"

namespace Lumaville {

class BaseClubInfo;
class ClubInfo;
class ClubInventory;
class ClubMetadata;
struct ItemInstance;
struct ClubRewardSetData;
enum class ClubActivityAction : std::int32_t;
enum class ClubMemberState : std::int32_t;

class ClubManager {
 public:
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
  static void SendClubChatActivity(ClubActivityAction action, const std::vector<std::string>& values);

  // The club record and reward set a club request answered (the last one is kept).
  void UpdateClubInfo(std::shared_ptr<ClubInfo> clubInfo, const ClubRewardSetData& clubRewardSet);
  const std::shared_ptr<ClubInfo>& LastClubInfo() const { return lastClubInfo_; }

  // Whether the local player may ask to join a club now: not while the waiting time after leaving
  // a club runs (the club record's availableAt lies ahead).
  static bool CheckPlayerCanRequestJoinClub();
  // "club_request" {groupId}: a join request on that club. Shows "club_join_request_sent" or, when
  // refused, "club_join_failed"; on success the club is remembered as asked.
  static lv::engine::Task<bool> RequestJoinClub(std::string clubId);
  // The withdrawal of a pending join request: the game server's leave of that club group; on
  // success the club is no longer remembered as asked.
  static lv::engine::Task<bool> WithdrawJoinRequest(std::string clubId);
  // None for an empty id; the player's role for the own club; JoinRequest for a club the local
  // player has asked to join in this run; else None.
  ClubMemberState GetMemberStateByClubId(const std::string& clubId) const;

  // The local player's own club (empty without one) and the player's role in it, as last read.
  const std::string& MyClubId() const { return myClubId_; }
  ClubMemberState MyMemberState() const { return myMemberState_; }
  void SetMyClub(std::string clubId, ClubMemberState state);
  // Reads the player's groups from the server: the first club the player leads, manages or
  // belongs to (a join request is no membership) becomes the own club with that role. Without one
  // the player has no own club; the road reads no groups and a failed read alike, so both leave
  // none.
  static lv::engine::Task<void> RefreshMyClub();

  // Whether the role in the own club allows the action in the club clubId: approve, kick,
  // announce, notice and reject for the leader and the admins; promote, demote, rename and disband
  // for the leader; purchase_floor and roomEdit for the leader and the admins while the visited
  // club is the own club; every other action always. A club that is not the own one allows none
  // of the ruled actions.
  bool GetPrivilege(ClubActivityAction action, const std::string& clubId) const;
  // GetPrivilege in the club targetClubId, the own club when empty; false without a club.
  bool CheckPermission(ClubActivityAction action, const std::string& targetClubId = std::string()) const;

  // The warehouse of the club AreaData::LastVisitedClubId as the server holds it, read afresh:
  // every item with an amount, as new entries. The read also becomes Warehouse(). A club the
  // player's groups do not list has no items; a failed read faults the task.
  static lv::engine::Task<std::vector<std::shared_ptr<ItemInstance>>> GetCurrentClubInventoryItems();
  // The warehouse last read (empty before the first read): what it can take back.
  const ClubInventory& Warehouse() const { return *warehouse_; }

  static void ResetForTests();

 private:
  std::string visitingClubId_;
  std::string visitingClubName_;
  std::shared_ptr<const ClubMetadata> visitingClubMetadata_;
  lv::Connection leaveHandler_;
  RoomEditorInfo roomEditorInfo_;
  std::shared_ptr<ClubInfo> lastClubInfo_;
  std::set<std::string> joinRequestClubIds_;
  std::string myClubId_;
  ClubMemberState myMemberState_;
  std::shared_ptr<ClubInventory> warehouse_;

};

}  // namespace Lumaville
