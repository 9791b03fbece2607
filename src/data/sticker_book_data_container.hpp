#pragma once
// StickerBookDataContainer: the master data of the sticker books; it asks for
// "Static"/"StickerBooks" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class StickerBookDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  StickerBookDataContainer() : RawStorageDataContainer({"StickerBooks"}) {}
};

}  // namespace Lumaville
