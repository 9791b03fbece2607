#pragma once
// BaseTravel: one travel of one kind. Every kind finds or creates the destination's match first
// (kept as a pending target), tells the main game a segment loads and covers the screen, leaves the
// old match, commits the pending match, publishes the destination's ids, loads the destination into
// the one segment and completes the arrival. The kinds differ in how they name the destination and
// in what they record; each object serves one travel.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/segment_type.hpp"
#include "engine/tasks.hpp"
#include "world/travel/travel_data.hpp"

namespace Lumaville {

class LevelController;
class MainGameMatchManager;

class BaseTravel : public std::enable_shared_from_this<BaseTravel> {
 public:
  using Action = std::function<void()>;

  BaseTravel(TravelType travelType, MainGameMatchManager* mainGameMatchManager, LevelController* levelController);
  virtual ~BaseTravel() = default;
  BaseTravel(const BaseTravel&) = delete;
  BaseTravel& operator=(const BaseTravel&) = delete;

  // A new travel of that kind; none for Unknown or an unlisted value.
  static std::shared_ptr<BaseTravel> GetTravel(TravelType travelType, MainGameMatchManager* mainGameMatchManager,
                                               LevelController* levelController);

  virtual std::string MapId() const = 0;
  virtual std::int32_t Channel() const = 0;
  // The kind's steps; true when the travel got as far as loading the destination.
  virtual lv::engine::Task<bool> Travel(TravelData travelData) = 0;
  // Whether the travel holds the level's travel turn from its first step (the channel travel takes
  // it only at the player's choice).
  virtual bool HoldsTurnFromStart() const { return true; }

  // Starts the same travel again with the same data, not awaited.
  void ReTravel();

  const TravelData& GetTravelData() const { return travelData_; }
  const std::string& ZoneId() const { return zoneId_; }
  const std::string& AreaId() const { return areaId_; }
  TravelType GetTravelType() const { return travelType_; }

 protected:
  // Where and how the destination is loaded and arrived at.
  struct SegmentLoad {
    std::string zoneId;
    std::string ownerId;
    std::int32_t channel = 1;
    std::string customAreaKey;
  };
  struct Arrival {
    std::int32_t spawnPointId = 1;
    Action onFinish;
    bool isCheckWorkingState = false;
  };

  virtual lv::engine::Task<bool> TryInitMatch() = 0;
  // LoadingSegment, then the screen covered.
  virtual lv::engine::Task<void> ChangeMainGameState();
  // The match committed, the atlas sprites released, the loading screen shown, the area id and
  // the current ids set.
  virtual void InitLoadSegment();
  // The pending match becomes the join target.
  virtual void SetMatchId();
  virtual void SetZoneId() = 0;
  virtual void SetAreaId() = 0;
  // The destination built into the segment, then the arrival.
  virtual lv::engine::Task<void> LoadSegment();
  virtual lv::engine::Task<void> OnLoadSegmentComplete();
  virtual SegmentLoad LoadOf() const = 0;
  virtual Arrival ArrivalOf() const = 0;
  // What a kind records about the visit once the old match is left (nothing by default).
  virtual void RecordVisit() {}

  // Leaves the current match when the travel asks it. No current match: nothing to leave, true. A
  // leave that failed: Playing, the screen uncovered, false (the travel stops in one match).
  lv::engine::Task<bool> LeaveMatch();
  void SetCurrentIds();
  // The standard order of the own-room, club, marital-house and warp travels.
  lv::engine::Task<bool> StandardTravel(TravelData travelData);
  // The match of the destination through the match module.
  lv::engine::Task<bool> GetAndCheckMatch(SegmentType segmentType, std::string targetUserId, std::string clubId,
                                          std::string groupUId, std::int32_t currentChannel);
  // The level or the match module went away meanwhile (the main scene ended): stop.
  bool Gone() const;

  void StoreTravelData(TravelData travelData) { travelData_ = std::move(travelData); }
  TravelData& MutableTravelData() { return travelData_; }
  void SetZone(std::string zoneId) { zoneId_ = std::move(zoneId); }
  void SetArea(std::string areaId) { areaId_ = std::move(areaId); }

  MainGameMatchManager* mainGameMatchManager;
  LevelController* levelController;

 private:
  TravelData travelData_;
  std::string zoneId_;
  std::string areaId_;
  TravelType travelType_;
  std::weak_ptr<void> levelLife_;
};

}  // namespace Lumaville
