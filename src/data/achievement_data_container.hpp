#pragma once
// AchievementDataContainer: the master data of the achievements; it asks for
// "Static"/"Achievements" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class AchievementDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  AchievementDataContainer() : RawStorageDataContainer({"Achievements"}) {}
};

}  // namespace Lumaville
