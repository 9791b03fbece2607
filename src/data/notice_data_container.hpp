#pragma once
// NoticeDataContainer: the master data of the notice banners; it asks for "Static"/"Banners" and
// keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class NoticeDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  NoticeDataContainer() : RawStorageDataContainer({"Banners"}) {}
  // A notice container checks again at every load: it runs its initialisation once more.
  lv::engine::Task<bool> ReInitializeAsync() override { return InitAsync(); }
};

}  // namespace Lumaville
