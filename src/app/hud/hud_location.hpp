#pragma once
// HudLocation: where the player is, as the HUD's widgets read it after each segment load: the
// segment (kind, owner, floors), the map, zone and channel, and what the player is to a visited
// club. The HUD takes it from the world once per load.
#include <cstdint>
#include <string>

#include "core/segment_type.hpp"

namespace Lumaville {

struct HudLocation {
  // The player's member state in a club: 0 leader, 1 admin, 2 member, 3 join request, 99 none.
  static constexpr std::int32_t kNoMemberState = 99;
  static constexpr std::int32_t kJoinRequestState = 3;

  SegmentType segmentType = SegmentType::System;
  std::string ownerId;
  std::int32_t floorCount = 1;
  std::string mapId;
  std::string zoneId;
  std::string areaId;
  std::int32_t channel = 1;
  bool isOnsenMode = false;
  // The visited club (a club room), its name, and the player's state in it.
  std::string visitingClubId;
  std::string visitingClubName;
  std::int32_t visitingClubMemberState = kNoMemberState;
  // The player's state in the player's own club (its role decides what the player may do there).
  std::int32_t ownClubMemberState = kNoMemberState;
  // The current area is the player's own marital house.
  bool isOwnMaritalHouse = false;
  // The owner's name of a room the player visits.
  std::string visitedPlayerName;

  // The club roles that may buy floors and edit the club room: the leader and the admins.
  bool OwnClubRoleManagesRoom() const { return ownClubMemberState == 0 || ownClubMemberState == 1; }
};

}  // namespace Lumaville
