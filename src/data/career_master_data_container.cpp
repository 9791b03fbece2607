// The career container: careers by id, their tiers and the released ones.
#include "data/career_master_data_container.hpp"

#include <stdexcept>
#include <utility>

#include "engine/debug.hpp"

namespace Lumaville {

void CareerMasterDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<CareerMap>>(
      std::string(StorageKey),
      [this](std::optional<CareerMap> careers) { return ReadStorageData(std::move(careers)); }));
}

bool CareerMasterDataContainer::ReadStorageData(std::optional<CareerMap> careers) {
  // An absent value throws before anything is changed, so both the tier limit and the stored
  // careers stay as they were.
  if (!careers) throw std::invalid_argument("CareerPrototypes: the storage value is empty");
  // Set before the empty check, so an empty map also raises the limit to ReleasedTier although it
  // returns false.
  MaxTierAvailable.store(ReleasedTier, std::memory_order_release);
  if (careers->empty()) {
    lv::engine::Debug::LogError("CareerMasterDataContainer: \"CareerPrototypes\" holds no career");
    return false;
  }
  // Replacing the map ends the life of the old records, so pointers handed out by the lookups
  // below must not be kept across a load.
  careerDataDictByCareerId = std::move(*careers);
  return true;
}

const CareerSkillData* CareerMasterDataContainer::GetCareerSkillDataByCareerId(std::string_view careerId) const {
  return careerDataDictByCareerId.Find(careerId);
}

std::int32_t CareerMasterDataContainer::GetCareerTier(std::string_view careerId) const {
  const CareerSkillData* career = careerDataDictByCareerId.Find(careerId);
  // -1 cannot be confused with tier 0, which is the default of a record.
  return career ? career->tier : -1;
}

std::vector<const CareerSkillData*> CareerMasterDataContainer::GetReleasedCareerData() const {
  // Loaded once, so the whole pass compares against the same limit. With a limit of 4, a tier 4
  // career is listed and a tier 5 career is not.
  const std::int32_t maxTier = MaxTierAvailable.load(std::memory_order_acquire);
  std::vector<const CareerSkillData*> released;
  for (const auto& [id, career] : careerDataDictByCareerId) {
    if (career.tier <= maxTier) released.push_back(&career);
  }
  return released;
}

}  // namespace Lumaville
