#pragma once
// DailyMissionDataContainer: the master data of the daily missions; it asks for
// "Static"/"DailyMissions" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class DailyMissionDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  DailyMissionDataContainer() : RawStorageDataContainer({"DailyMissions"}) {}
};

}  // namespace Lumaville
