#pragma once
// BaseRingBellInfo: what the fame sheet reads of the house whose bell is rung: its kind, whether it
// is the local player's own, its compliment points, the fame steps the player has claimed for that
// kind of house, its group and the request that claims a fame step. Community::RoomInfo (a
// player's room), Community::ClubInfo (a club house) and Community::MaritalInfo (a marital house)
// are the three kinds.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "core/segment_type.hpp"
#include "data/records/personality_data.hpp"
#include "engine/tasks.hpp"
#include "net/network_api.hpp"
#include "social/community/house_log.hpp"

namespace Lumaville {

class BaseRingBellInfo {
 public:
  // The storage collection of the houses' activity (system objects keyed by the house's id).
  static constexpr std::string_view DataCollection = "ZoneActivities";
  static constexpr std::int32_t DefaultComplimentCount = HouseLog::DefaultComplimentCount;
  // The frame icon of a house below the first fame rank.
  static constexpr std::string_view NoRankIcon = "icon_pop_00";

  // A house's activity record: its personality and its recent bells and compliments.
  struct ZoneAreaActivity {
    std::optional<::Lumaville::PersonalityData> PersonalityData;
    std::optional<std::vector<HouseLog::RingBellLog>> RingLogs;
  };

  virtual ~BaseRingBellInfo() = default;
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
namespace Community {

// A player's room, owned by ownerId.
class RoomInfo : public BaseRingBellInfo {
 public:
  RoomInfo(std::string ownerId, float points) : ownerId_(std::move(ownerId)) { complimentPoint = points; }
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
};

// A club's house: the player's own when it is the player's club.
class ClubInfo : public BaseRingBellInfo {
 public:
  ClubInfo(std::string clubId, float points) : clubId_(std::move(clubId)) { complimentPoint = points; }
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
};

// A marital house: the player's own when it is the player's marriage.
class MaritalInfo : public BaseRingBellInfo {
 public:
  MaritalInfo(std::string marryId, float points) : marryId_(std::move(marryId)) { complimentPoint = points; }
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
};

}  // namespace Community

LV_JSON_STRUCT(BaseRingBellInfo::ZoneAreaActivity, (), (PersonalityData, RingLogs))
LV_JSON_RENAME(BaseRingBellInfo::ZoneAreaActivity, {"PersonalityData", "psn"}, {"RingLogs", "ringLogs"})

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::BaseRingBellInfo::ZoneAreaActivity)
