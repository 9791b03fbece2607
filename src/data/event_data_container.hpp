#pragma once
// EventDataContainer: the master data of the seasonal events and their exchanges; it asks for
// "Static"/"EventDatas", "Static"/"EventExchanges" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville::Data {

class EventDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  EventDataContainer() : RawStorageDataContainer({"EventDatas", "EventExchanges"}) {}
};

}  // namespace Lumaville::Data
