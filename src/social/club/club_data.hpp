#pragma once
// ClubData<T>: a user's club as the client knows it (the club's server group, its full record or
// summary, its members and join requests, its warehouse), loaded from the game server, merged with
// server answers and reset. T is ClubInfo for the local player's holder (one, kept by the club
// service for the whole run) and ClubMetadata for another user's (made for the screen that asks).
// Loads and member reloads of one holder run one after another, each caller awaiting its own turn.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.hpp"
#include "engine/tasks.hpp"
#include "player/club_records.hpp"
#include "player/player_records.hpp"

namespace Lumaville {

class ClubInventory;
struct ClubRewardSetData;

template <class T>
class ClubData {
 public:
  using MemberMap = std::map<ClubMemberState, std::vector<ClubMemberData>>;
  using RequestMap = std::map<std::string, std::shared_ptr<ClubMetadata>>;
  template <class R>
  using Task = lv::engine::Task<R>;

  ClubData();

  std::string userId;
  // The clubs the user has asked to join, each with its summary; absent before a load.
  std::shared_ptr<RequestMap> userRequestJoinClubDict;
  std::shared_ptr<ClubInventory> Inventory;
  std::string Id;
  std::string Name;
  std::shared_ptr<MemberMap> MembersDict;
  // The club record (the member hides the record type: inside, the record is ::Lumaville::ClubInfo).
  std::shared_ptr<T> ClubInfo;
  // A new holder starts at the head's state; None while the members reload and until found.
  ClubMemberState MemberState = ClubMemberState::Superadmin;
  // The club's achievement counters: the record's own map, taken at each InitSelf.
  SharedTextMap<std::int32_t> AchievementStats = std::make_shared<TextMap<std::int32_t>>();

  Task<void> Init(std::string user);
  // The local player's club; with members, the member list too; then the counters and their
  // periodic reset; with subscribeOnGotKick, the kicked handler on the chat's kick event (once).
  Task<void> InitSelf(bool initMembers, bool subscribeOnGotKick);
  Task<void> LoadClubData(std::string user, bool initMembers);
  Task<std::shared_ptr<MemberMap>> RefreshClubMemberList();
  Task<void> RefreshClubInfo();
  Task<void> RefreshAllClubData();

  // Merges a club record of a server answer (rewardSet may be null).
  void UpdateClubInfo(std::shared_ptr<const ::Lumaville::ClubInfo> newClubInfo, const ClubRewardSetData* rewardSet);
  void UpdateFromClubReward(const ClubRewardSetData& rewardSet);
  ClubMemberState GetMemberStateByClubId(const std::string& clubId) const;
  void Reset(bool resetMemberDict);
  void ResetMemberData();
  void CheckAndResetPeriodicValue(lv::DateTimeOffset lastActivityAt);
  void UpdateInventoryAll();
  void UpdateInventoryChange(const std::shared_ptr<ItemInstanceMap>& changedItems);
  bool IsHasRequest() const;
  bool IsMember(const std::string& memberId) const;
  bool HasClub() const { return !Id.empty(); }

 private:
  Task<void> LoadInTurn(std::string user, bool initMembers);
  Task<void> InitSelfInTurn(bool initMembers, bool subscribeOnGotKick);
  Task<std::shared_ptr<MemberMap>> MembersInTurn();
  // Waits for the turn taken (turns are served in the order taken).
  Task<void> AwaitTurn(std::uint64_t turn);
  void EndTurn() { ++servingTurn_; }

  std::uint64_t nextTurn_ = 0;
  std::uint64_t servingTurn_ = 0;
};

extern template class ClubData<ClubInfo>;
extern template class ClubData<ClubMetadata>;

}  // namespace Lumaville
