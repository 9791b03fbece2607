#pragma once
// CareerMasterDataContainer: one record per career from "Static"/"CareerPrototypes", the highest
// released career tier, and the tier of a career (by which the job-level table is indexed).
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/career_records.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

class CareerMasterDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kCareerPrototypes;
  // The highest job level of a career.
  static constexpr std::int32_t MaxJobLevel = 20;
  // The highest released career tier: 0 until career data has been read, then 4. Shared.
  static inline std::atomic<std::int32_t> MaxTierAvailable{0};
  static constexpr std::int32_t ReleasedTier = 4;

  using CareerMap = lv::OrderedMap<std::string, CareerSkillData>;

  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Stores the careers and releases the tiers; true when there is at least one career. An empty map
  // is false and keeps the previous careers; no map at all throws std::invalid_argument. Worker
  // thread.
  bool ReadStorageData(std::optional<CareerMap> careers);

  const CareerSkillData* GetCareerSkillDataByCareerId(std::string_view careerId) const;
  // The career's tier, or -1 when it has no record.
  std::int32_t GetCareerTier(std::string_view careerId) const;
  // The careers whose tier is at most MaxTierAvailable, in map order (the stored records).
  std::vector<const CareerSkillData*> GetReleasedCareerData() const;

  const CareerMap& CareerDataDictByCareerId() const { return careerDataDictByCareerId; }

 private:
  CareerMap careerDataDictByCareerId;
};

}  // namespace Lumaville
