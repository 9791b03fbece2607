#pragma once
// TravelController: the static entry points of travel. A travel finds and checks the destination's
// match, tells the main game that a segment loads, leaves the old match when asked, commits the
// found match as the join target, and on arrival joins it and brings the characters up; a failed
// join offers the travel to the own room again.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks.hpp"

namespace Lumaville {

class TravelController {
 public:
  using Action = std::function<void()>;

  static constexpr std::string_view kMyRoomZonePrefix = "zone_myroom";
  static constexpr std::string_view kMyRoomMapId = "map_myroom";
  static constexpr std::string_view kRejoinErrorKey = "rejoin_error";

  // Starts, without waiting, the travel to the room of targetUserId on that floor: leaveMatch leaves
  // the current match first; onFinish runs once the room's match was joined; isCheckWorking lets
  // the arrival check the player's working state.
  static void GoToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch, Action onFinish,
                         bool isCheckWorking);
  // The same travel, awaited: true when the room was entered, false when no match was to be had or
  // the old one could not be left (the join's own failure shows the retry popup and yields false).
  static lv::engine::Task<bool> TravelToMyRoom(std::string targetUserId, std::int32_t floor, bool leaveMatch,
                                               Action onFinish, bool isCheckWorking);

  // "zone_myroom" followed by the floor with at least two digits.
  static std::string MyRoomZoneId(std::int32_t floor);

  // Where the last travel arrived: the zone and the segment's owner (empty before the first).
  static const std::string& CurrentZoneId();
  static const std::string& CurrentOwnerId();

  // Asks for the travel to the own room once more after a failed join.
  static void ShowPopupRetryTravel(Action onFinish);

  static void ResetForTests();
};

}  // namespace Lumaville
