#pragma once
// RewardDataContainer: the master data of the daily rewards; it asks for "Static"/"DailyRewards"
// and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class RewardDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  RewardDataContainer() : RawStorageDataContainer({"DailyRewards"}) {}
};

}  // namespace Lumaville
