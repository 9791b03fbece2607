#pragma once
// TravelController: the static entry points of travel that every feature calls. Each fills a
// TravelData and hands the kind to the running main scene's level, which runs travels one after
// another: a player's room at a floor, a club room at a floor, a marital house, a channel of a
// location's map, another zone of the current map, a wedding hall, and back into the current
// place's match. Without a running level nothing travels (logged).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/tasks.hpp"
#include "world/travel/travel_data.hpp"

namespace Lumaville {

class ClubMetadata;
class LevelController;

class TravelController {
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view kMyRoomZonePrefix = "zone_myroom";
  static constexpr std::string_view kMyRoomMapId = "map_myroom";
  static constexpr std::string_view kRejoinErrorKey = "rejoin_error";

  // The running main scene's level, or none.
  static LevelController* GetLevelController();

  // The room of targetUserId on that floor, not awaited: leaveMatch leaves the current match
  // first; onFinish runs once the room's match was joined; isCheckWorking opens the work board on
  // arrival for a player who is working.
  static void GoToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch = true,
                         Action onFinish = nullptr, bool isCheckWorking = false);
  // The same travel, awaited: true once the room was being loaded (a failed join ends in the retry
  // popup); false when no match was to be had or the old one could not be left.
  static lv::engine::Task<bool> TravelToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch,
                                               Action onFinish, bool isCheckWorking);
  // A club's room on that floor; the travel's result.
  static lv::engine::Task<bool> GoToMyClub(std::string clubId, std::int32_t floor,
                                           std::shared_ptr<const ClubMetadata> clubMeta);
  // A couple's marital house, not awaited.
  static void GoToMarriageRoom(std::string marriageUid);
  // Another zone of the current map in the current channel, at that spawn point, not awaited.
  static void WarpToSegment(std::string zoneId, std::int32_t spawnPointId, Action onFinish);
  // The wedding hall whose match the wedding set as the join target; completes with the travel.
  static lv::engine::Task<void> WarpToWedding(std::string zoneId, std::int32_t spawnPointId, Action onFinish);
  // The channel popup of a location; the travel goes on at the player's choice, after the check of
  // the chosen zone when one is given. Not awaited.
  static void GoToSegmentByLocationId(std::string mapId, TravelData::ZoneCheck canChangeLocationByZoneId);
  // Back into the current place's match; resetPos puts the character back at the spawn point.
  static lv::engine::Task<void> RejoinCurrentMap(bool resetPos, Action onFinish);

  // The floor warp of the HUD: another floor of the room of ownerId, leaving the current match.
  static void WarpToFloor(std::string ownerId, std::int32_t floor);
  // The floor of the room the segment holds ("zone_myroom03": 3); 1 for any other zone.
  static std::int32_t CurrentFloor();
  // "zone_myroom" followed by the floor with at least two digits.
  static std::string MyRoomZoneId(std::int32_t floor);
  // The zone and the owner of the place the segment holds (empty before the first load).
  static const std::string& CurrentZoneId();
  static const std::string& CurrentOwnerId();

  // The retry popup of the running level (see LevelController::ShowPopupRetryTravel).
  static void ShowPopupRetryTravel(Action onFinish);

  // Where the player is forgotten (tests).
  static void ResetForTests();

 private:
  static lv::engine::Task<bool> Start(TravelType travelType, TravelData travelData);
};

}  // namespace Lumaville
