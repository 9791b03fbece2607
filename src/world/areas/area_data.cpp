/*
 * Builds the radio key from the shared travel record, for example "map_poseidonpub-3" on channel
 * 3, and puts that record back to its start values.
 */
#include "world/areas/area_data.hpp"

namespace Lumaville {

std::string AreaData::GetRadioKey() { return CurrentMapId + "-" + std::to_string(CurrentChannel); }

void AreaData::ResetForTests() {
  CurrentChannel = 1;
  CurrentMapId.clear();
  CurrentZoneId.clear();
  CurrentAreaId.clear();
  LastJoinedCustomMatchUid.clear();
  LastVisitedClubId.clear();
  LastVisitedClubName.clear();
  LastVisitedMaritalHouseId.clear();
  AreaConfig::IsOnsenMode = false;
}

}  // namespace Lumaville
