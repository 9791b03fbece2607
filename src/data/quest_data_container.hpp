#pragma once
// QuestDataContainer: the master data of the quests; it asks for "Static"/"QuestPrototypes" and
// keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class QuestDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  QuestDataContainer() : RawStorageDataContainer({"QuestPrototypes"}) {}
};

}  // namespace Lumaville
