#pragma once
// BaseRingBellInfo: what the fame sheet reads of the house whose bell is rung: its kind, whether it
// is the local player's own, its compliment points, the fame steps the player has claimed for that
// kind of house, its group and the request that claims a fame step. Community::RoomInfo (a
// player's room), Community::ClubInfo (a club house) and Community::MaritalInfo (a marital house)
// are the three kinds.
#include <cstdint>
#include <string>
#include <utility>

#include "core/segment_type.hpp"
#include "net/network_api.hpp"

namespace Lumaville {

class BaseRingBellInfo {
 public:
  virtual ~BaseRingBellInfo() = default;
  virtual SegmentType GetSegmentType() const = 0;
  virtual bool IsOwnRoom() const = 0;
  float GetComplimentPoint() const { return complimentPoint; }
  void SetComplimentPoint(float points) { complimentPoint = points; }
  // The fame steps the local player has claimed for this kind of house (its reward counts).
  virtual std::int32_t GetClaimedComplimentRank() const = 0;
  // The empty text for a room; the club's or the marital house's id otherwise.
  virtual std::string GetGroupId() const = 0;
  virtual eNetworkApi RingRewardApi() const = 0;

 protected:
  float complimentPoint = 0;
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

 private:
  std::string marryId_;
};

}  // namespace Community
}  // namespace Lumaville
