#pragma once
// Where the local player is: AreaData, the class-wide record of the current channel, map, zone and
// area and of the last club and marital house visited (every travel overwrites it), and
// AreaConfig, the fixed ids of the private places, the system owner id, the default channel and
// the onsen flag. Main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/system_ids.hpp"

namespace Lumaville {

class AreaData {
 public:
  AreaData() = delete;

  // Map channel of the current segment (1 until a travel sets it).
  static inline std::int32_t CurrentChannel = 1;
  static inline std::string CurrentMapId;
  static inline std::string CurrentZoneId;
  static inline std::string CurrentAreaId;
  // Never assigned; read by the marital house's plant state.
  static inline std::string LastJoinedCustomMatchUid;
  static inline std::string LastVisitedClubId;
  static inline std::string LastVisitedClubName;
  static inline std::string LastVisitedMaritalHouseId;

  // "<CurrentMapId>-<CurrentChannel>": the key of a public map channel's room radio.
  static std::string GetRadioKey();

  // Channel 1, every id empty, the onsen flag off.
  static void ResetForTests();
};

class AreaConfig {
 public:
  AreaConfig() = delete;

  static constexpr std::string_view SystemOwnerId = SystemIds::SystemOwnerId;
  static constexpr std::int32_t DefaultChannel = 1;
  static constexpr std::string_view MyRoomMapId = "map_myroom";
  // The own room's zone prefix; the floor follows with at least two digits.
  static constexpr std::string_view MyRoomZoneId = "zone_myroom";
  static constexpr std::string_view MyClubMapId = "map_myclub";
  static constexpr std::string_view MyClubZoneId = "zone_myclub";
  static constexpr std::string_view MyMaritalMapId = "map_coupleroom";
  static constexpr std::string_view MarriageRoomZoneId = "zone_coupleroom01";
  // The pub, whose music is the room radio.
  static constexpr std::string_view PoseidonpubMapId = "map_poseidonpub";
  static constexpr std::string_view OnsenZoneId = "zone_onsen01";

  // True while the current zone is the onsen; recomputed after every segment load.
  static inline bool IsOnsenMode = false;
  // IsOnsenMode = (zoneId is exactly "zone_onsen01").
  static void SetOnsenMode(const std::string& zoneId) { IsOnsenMode = zoneId == OnsenZoneId; }
};

}  // namespace Lumaville
