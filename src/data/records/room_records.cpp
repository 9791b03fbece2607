/*
 * Maps a location type to its id text by using the enum's number as an array index.
 */
#include "data/records/room_records.hpp"

#include <array>

namespace Lumaville {

std::string LocationConst::GetZoneIdFromLocationType(LocationType locationType) {
  // Order must follow LocationType's values: MyPort is 10 and picks "loc_myport".
  static constexpr std::array<std::string_view, 13> ids = {
      MyRoomLocationId, "loc_myoffice",       "loc_workspace",     "loc_event",      "loc_fashionmall",
      "loc_mypark",     "loc_downtown",       "loc_onsen",         MyclubLocationId, "loc_airport",
      "loc_myport",     CoupleRoomLocationId, WonderlandLocationId};
  const auto index = static_cast<std::int32_t>(locationType);
  // An enum can hold a number without a member, so both ends are checked before indexing.
  if (index < 0 || index >= static_cast<std::int32_t>(ids.size())) return {};
  return std::string(ids[static_cast<std::size_t>(index)]);
}

}  // namespace Lumaville

LV_JSON_INSTANTIATE(Lumaville::MapLocation)
