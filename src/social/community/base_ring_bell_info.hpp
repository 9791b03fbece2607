#pragma once
// BaseRingBellInfo: the social model of one house, read afresh from the server at each opening of
// the ring-bell scene (and at each badge check): its kind, its name, whether it is the local
// player's own, its visitor and compliment points, its activity record (personality and log), the
// fame steps the player has claimed for that kind of house, its group and its bell, compliment and
// fame-claim requests, with the period rules. RingBell::RoomInfo (a player's room),
// RingBell::ClubInfo (a club house) and RingBell::MaritalInfo (a marital house) are the three
// kinds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/segment_type.hpp"
#include "data/records/personality_data.hpp"
#include "engine/tasks.hpp"
#include "net/network_api.hpp"
#include "player/account_records.hpp"
#include "protocol/storage_documents.hpp"
#include "social/community/house_log.hpp"

namespace Lumaville {

class BaseClubInfo;
struct MarryProfileInfo;

class BaseRingBellInfo : public std::enable_shared_from_this<BaseRingBellInfo> {
 public:
  // The storage collection of the houses' activity (system objects keyed by the house's id).
  static constexpr std::string_view DataCollection = StorageDocuments::kZoneActivities;
  static constexpr std::int32_t DefaultComplimentCount = HouseLog::DefaultComplimentCount;
  // The frame icon of a house below the first fame rank.
  static constexpr std::string_view NoRankIcon = "icon_pop_00";

  // A house's activity record: its personality and its recent bells and compliments.
  struct ZoneAreaActivity {
    std::optional<::Lumaville::PersonalityData> PersonalityData;
    std::optional<std::vector<HouseLog::RingBellLog>> RingLogs;
  };

  virtual ~BaseRingBellInfo() = default;

  // The model of the house of that kind the player stands in: the current room's owner, the
  // visited club or the last visited marital house; none for any other segment (public maps).
  static std::shared_ptr<BaseRingBellInfo> GetInfo(SegmentType segmentType);
  // The kind of the segment the player stands in (System outside a level).
  static SegmentType CurrentSegmentType();

  // Reads the activity record, then the house's own data. When the house's data does not read:
  // the "request_failed" message, whose closing closes the navigator's current node, and false.
  // The model must be held by a shared pointer.
  lv::engine::Task<bool> RefreshAllData(bool isRefreshUIData);
  // The house's own data (the owner's account, the club's or the couple's record); true when it
  // was found.
  virtual lv::engine::Task<bool> RefreshData(bool isRefreshUIData) = 0;
  virtual std::string GetNameText() const = 0;

  virtual SegmentType GetSegmentType() const = 0;
  virtual bool IsOwnRoom() const = 0;
  float GetComplimentPoint() const { return complimentPoint; }
  void SetComplimentPoint(float points) { complimentPoint = points; }
  float GetVisitorPoint() const { return visitorPoint; }
  void SetVisitorPoint(float points) { visitorPoint = points; }
  // The fame steps the local player has claimed for this kind of house (its reward counts).
  virtual std::int32_t GetClaimedComplimentRank() const = 0;
  // The empty text for a room; the club's or the marital house's id otherwise.
  virtual std::string GetGroupId() const = 0;
  virtual eNetworkApi RingRewardApi() const = 0;
  virtual eNetworkApi RingBellApi() const = 0;
  virtual eNetworkApi ComplimentApi() const = 0;
  // The house's id in requests and in the activity collection.
  virtual std::string GetRequestTargetId() const = 0;
  // The local player's compliment of this kind of house is still open this period.
  virtual bool IsPassComplimentCondition() const = 0;

  // False for an empty target id.
  bool TryGetRequestTargetId(std::string& targetId) const;
  // The house's bell was not rung by the local player this period (its id is not in the player's
  // LastVisitUids; none counts as empty).
  bool IsPassRingBellCondition() const;
  // False in the player's own house; else a bell or a compliment is still open.
  bool CanGiveRingOrCompliment() const;
  // Only in the player's own house: a reached fame rank above the claimed ones.
  bool HasUnClaimReward() const;
  bool CanInteract() const { return HasUnClaimReward() || CanGiveRingOrCompliment(); }
  // The index of the last fame rank whose points the compliment points reach; -1 below the first
  // (and without a table).
  std::int32_t GetCurrentRank() const;

  // Keeps a read activity record.
  void SetActivity(ZoneAreaActivity activity);
  // Reads the house's activity record (nothing for an empty target id; an absent record reads
  // empty); true when it was read.
  lv::engine::Task<bool> TryLoadActivityDatasAsync();
  bool IsInitZoneActivity() const { return isInitZoneActivity; }
  // The stored log, in stored order (the list shows the last first).
  std::vector<HouseLog::RingBellLog> Logs() const;
  // The sum of the house's six personality scores; 0 without them.
  std::int32_t GetPersonalityPoint() const;
  // The six scores each divided by the largest (all 0 when every score is 0); none without an
  // activity record.
  std::optional<std::vector<float>> GetChartValues() const;

 protected:
  float complimentPoint = 0;
  float visitorPoint = 0;
  ZoneAreaActivity zoneAreaActivity;
  bool isInitZoneActivity = false;
};

// The three kinds of house, apart from the player's club and marriage records of the same names.
namespace RingBell {

// A player's room, owned by ownerId.
class RoomInfo : public BaseRingBellInfo {
 public:
  explicit RoomInfo(std::string ownerId, float points = 0) : ownerId_(std::move(ownerId)) { complimentPoint = points; }
  // The own room's account is made here; another's is fetched and its metadata read.
  lv::engine::Task<bool> RefreshData(bool isRefreshUIData) override;
  // The owner account's user name.
  std::string GetNameText() const override;
  SegmentType GetSegmentType() const override { return SegmentType::MyRoom; }
  bool IsOwnRoom() const override;
  std::int32_t GetClaimedComplimentRank() const override;
  std::string GetGroupId() const override { return {}; }
  eNetworkApi RingRewardApi() const override { return eNetworkApi::RpcRingRewardPlayer; }
  eNetworkApi RingBellApi() const override { return eNetworkApi::RpcVisitPlayer; }
  eNetworkApi ComplimentApi() const override { return eNetworkApi::RpcComplimentPlayer; }
  std::string GetRequestTargetId() const override { return ownerId_; }
  bool IsPassComplimentCondition() const override;

 private:
  std::string ownerId_;
  std::optional<AccountBulk> account_;
};

// A club's house: the player's own when it is the player's club.
class ClubInfo : public BaseRingBellInfo {
 public:
  explicit ClubInfo(std::string clubId, float points = 0) : clubId_(std::move(clubId)) { complimentPoint = points; }
  // The club's record ("ClubMetadata"/<id>:ClubInfo).
  lv::engine::Task<bool> RefreshData(bool isRefreshUIData) override;
  // The visited club's name (the record's while no visit names one).
  std::string GetNameText() const override;
  SegmentType GetSegmentType() const override { return SegmentType::MyClub; }
  bool IsOwnRoom() const override;
  std::int32_t GetClaimedComplimentRank() const override;
  std::string GetGroupId() const override { return clubId_; }
  eNetworkApi RingRewardApi() const override { return eNetworkApi::RpcRingRewardClub; }
  eNetworkApi RingBellApi() const override { return eNetworkApi::RpcVisitClub; }
  eNetworkApi ComplimentApi() const override { return eNetworkApi::RpcComplimentClub; }
  std::string GetRequestTargetId() const override { return clubId_; }
  bool IsPassComplimentCondition() const override;

 private:
  std::string clubId_;
  std::shared_ptr<BaseClubInfo> clubInfo_;
};

// A marital house: the player's own when it is the player's marriage.
class MaritalInfo : public BaseRingBellInfo {
 public:
  explicit MaritalInfo(std::string marryId, float points = 0) : marryId_(std::move(marryId)) { complimentPoint = points; }
  // The couple's record; with isRefreshUIData also the couple's name from its first two owners.
  lv::engine::Task<bool> RefreshData(bool isRefreshUIData) override;
  std::string GetNameText() const override { return nameText_; }
  SegmentType GetSegmentType() const override { return SegmentType::MaritalHouse; }
  bool IsOwnRoom() const override;
  std::int32_t GetClaimedComplimentRank() const override;
  std::string GetGroupId() const override { return marryId_; }
  eNetworkApi RingRewardApi() const override { return eNetworkApi::RpcRingRewardMarry; }
  eNetworkApi RingBellApi() const override { return eNetworkApi::RpcVisitMarry; }
  eNetworkApi ComplimentApi() const override { return eNetworkApi::RpcComplimentMarry; }
  std::string GetRequestTargetId() const override { return marryId_; }
  bool IsPassComplimentCondition() const override;

 private:
  std::string marryId_;
  std::shared_ptr<MarryProfileInfo> marryProfileInfo_;
  std::string nameText_;
};

}  // namespace RingBell

LV_JSON_STRUCT(BaseRingBellInfo::ZoneAreaActivity, (), (PersonalityData, RingLogs))
LV_JSON_RENAME(BaseRingBellInfo::ZoneAreaActivity, {"PersonalityData", "psn"}, {"RingLogs", "ringLogs"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseRingBellInfo::ZoneAreaActivity)
