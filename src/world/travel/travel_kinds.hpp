#pragma once
// The seven travel kinds. Into a private place whose layout the server keeps per owner: a player's
// room at a floor, a club's room at a floor, a couple's marital house. Through the public world: a
// channel of a location's map picked in the channel popup, another zone of the current map (warp),
// a wedding hall whose match the wedding chose, and back into the current place's match (rejoin).
#include <string>

#include "world/travel/base_travel.hpp"

namespace Lumaville {

struct SystemChannelInfo;

class MyRoomTravel final : public BaseTravel {
 public:
  using BaseTravel::BaseTravel;
  std::string MapId() const override;
  std::int32_t Channel() const override;
  lv::engine::Task<bool> Travel(TravelData travelData) override;

 protected:
  lv::engine::Task<bool> TryInitMatch() override;
  void SetZoneId() override;
  void SetAreaId() override;
  SegmentLoad LoadOf() const override;
  Arrival ArrivalOf() const override;
};

class ClubTravel final : public BaseTravel {
 public:
  using BaseTravel::BaseTravel;
  std::string MapId() const override;
  std::int32_t Channel() const override;
  lv::engine::Task<bool> Travel(TravelData travelData) override;

 protected:
  lv::engine::Task<bool> TryInitMatch() override;
  void SetZoneId() override;
  void SetAreaId() override;
  SegmentLoad LoadOf() const override;
  Arrival ArrivalOf() const override;
  // The visited club: its id and name, the club module's visit, and the visit's end with the next
  // leave of the club's match.
  void RecordVisit() override;
};

class MarriageRoomTravel final : public BaseTravel {
 public:
  using BaseTravel::BaseTravel;
  std::string MapId() const override;
  std::int32_t Channel() const override;
  lv::engine::Task<bool> Travel(TravelData travelData) override;

 protected:
  lv::engine::Task<bool> TryInitMatch() override;
  void SetZoneId() override;
  void SetAreaId() override;
  SegmentLoad LoadOf() const override;
  Arrival ArrivalOf() const override;
  void RecordVisit() override;
};

class SelectChannelTravel final : public BaseTravel {
 public:
  using BaseTravel::BaseTravel;
  ~SelectChannelTravel() override;
  std::string MapId() const override;
  std::int32_t Channel() const override;
  // Opens the channel popup and yields true at once; the player's choice goes on.
  lv::engine::Task<bool> Travel(TravelData travelData) override;
  bool HoldsTurnFromStart() const override { return false; }
  // The player chose a channel (the popup has covered the screen).
  lv::engine::Task<void> OnFinishSelectChannel(SystemChannelInfo systemChannelInfo, std::string mapId);

 protected:
  lv::engine::Task<bool> TryInitMatch() override;
  void SetZoneId() override;
  void SetAreaId() override;
  void SetMatchId() override;
  SegmentLoad LoadOf() const override;
  Arrival ArrivalOf() const override;

 private:
  lv::engine::Task<void> RunChosenChannel();

  std::unique_ptr<SystemChannelInfo> systemChannelInfo;
};

// A zone of the current map in the current channel, named by the travel data, arrived at its spawn
// point: the warp's and the wedding hall's common ground.
class ZoneOfCurrentMapTravel : public BaseTravel {
 public:
  using BaseTravel::BaseTravel;
  std::string MapId() const override;
  std::int32_t Channel() const override;

 protected:
  void SetZoneId() override;
  void SetAreaId() override;
  SegmentLoad LoadOf() const override;
  Arrival ArrivalOf() const override;
};

class WarpTravel final : public ZoneOfCurrentMapTravel {
 public:
  using ZoneOfCurrentMapTravel::ZoneOfCurrentMapTravel;
  lv::engine::Task<bool> Travel(TravelData travelData) override;

 protected:
  lv::engine::Task<bool> TryInitMatch() override;
};

class WeddingTravel final : public ZoneOfCurrentMapTravel {
 public:
  using ZoneOfCurrentMapTravel::ZoneOfCurrentMapTravel;
  lv::engine::Task<bool> Travel(TravelData travelData) override;

 protected:
  // The hall's match is the one the wedding set as the target: nothing is looked up.
  lv::engine::Task<bool> TryInitMatch() override;
  // Neither a commit (the wedding's target stays) nor the current ids (they keep the place left).
  void InitLoadSegment() override;
};

class RejoinTravel final : public BaseTravel {
 public:
  using BaseTravel::BaseTravel;
  std::string MapId() const override;
  std::int32_t Channel() const override;
  lv::engine::Task<bool> Travel(TravelData travelData) override;

 protected:
  lv::engine::Task<bool> TryInitMatch() override;
  // LoadingSegment only; the screen is not covered.
  lv::engine::Task<void> ChangeMainGameState() override;
  void SetZoneId() override;
  void SetAreaId() override;
  SegmentLoad LoadOf() const override;
  Arrival ArrivalOf() const override;
};

}  // namespace Lumaville
