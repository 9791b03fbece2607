#pragma once
// LeaderboardDataContainer: the master data of the leaderboards; it asks for
// "Static"/"LeaderboardPrototypes" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class LeaderboardDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  LeaderboardDataContainer() : RawStorageDataContainer({"LeaderboardPrototypes"}) {}
};

}  // namespace Lumaville
