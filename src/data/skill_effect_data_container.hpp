#pragma once
// SkillEffectDataContainer: the master data of the skills and consumable effects; it asks for
// "Static"/"Skills", "Static"/"Consumes" and keeps each value as read.
#include "data/raw_storage_data_container.hpp"

namespace Lumaville {

class SkillEffectDataContainer : public ::Lumaville::RawStorageDataContainer {
 public:
  SkillEffectDataContainer() : RawStorageDataContainer({"Skills", "Consumes"}) {}
};

}  // namespace Lumaville
