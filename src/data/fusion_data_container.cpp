/*
 * Loads the fusion pools into a map by id and answers lookups by hour, card name and prize. The
 * container swaps a finished map in under mutex_, while FusionPoolLookup holds its own shared
 * pointer, so one fusion keeps the same pools even if a load replaces them meanwhile. The lookups
 * are linear scans in map order, where the first match wins.
 */
#include "data/fusion_data_container.hpp"

#include "engine/debug.hpp"

LV_JSON_INSTANTIATE(Lumaville::Weight, Lumaville::RateGroup, Lumaville::FusionData,
                    Lumaville::FusionDataContainer::FusionDataResponse)

namespace Lumaville {

void FusionDataContainer::AddStaticStorageObjects(StorageRequestList& list) {
  list.push_back(MakeRequest<std::optional<FusionDataResponse>>(
      std::string(FusionPrototypesKey),
      [this](std::optional<FusionDataResponse> response) { return ReadEventStorageDatas(std::move(response)); }));
}

bool FusionDataContainer::ReadEventStorageDatas(std::optional<FusionDataResponse> response) {
  if (!response || !response->pools) {
    lv::engine::Debug::LogWarning("The storage value of " + std::string(FusionPrototypesKey) + " has no pools");
    // A failed read also drops the earlier pools, so FusionPools returns null until a later load
    // succeeds.
    std::lock_guard lock(mutex_);
    fusionPools_.reset();
    return false;
  }
  InitFusionData(*response->pools);
  return true;
}

void FusionDataContainer::InitFusionData(const std::vector<FusionData>& pools) {
  auto map = std::make_shared<FusionPoolMap>();
  for (const FusionData& pool : pools) {
    map->TryAdd(pool.PoolId, pool);
  }
  std::lock_guard lock(mutex_);
  fusionPools_ = std::move(map);
}

std::shared_ptr<const FusionDataContainer::FusionPoolMap> FusionDataContainer::FusionPools() const {
  std::lock_guard lock(mutex_);
  return fusionPools_;
}

std::string FusionPoolLookup::DetermineFusionPool(std::int32_t hour, std::int32_t fusionMod) const {
  if (!pools_) return {};
  // With fusionMod 5, hour 17 folds to 2 and matches the pool whose HourMod is 2. The test for 0
  // also avoids a division by zero.
  const std::int32_t key = fusionMod != 0 ? hour % fusionMod : hour;
  for (const auto& [id, pool] : *pools_) {
    if (pool.HourMod == key) return pool.PoolName;
  }
  return {};
}

// The pointer leads into the map held by pools_, so it must not be kept beyond this lookup's life.
const FusionData* FusionPoolLookup::ByName(std::string_view poolName) const {
  if (!pools_) return nullptr;
  for (const auto& [id, pool] : *pools_) {
    if (pool.PoolName == poolName) return &pool;
  }
  return nullptr;
}

std::int64_t FusionPoolLookup::GetPricePool(std::string_view poolName) const {
  const FusionData* pool = ByName(poolName);
  return pool ? pool->Cost.amount : 0;
}

std::string FusionPoolLookup::GetCurrencyPool(std::string_view poolName) const {
  const FusionData* pool = ByName(poolName);
  return pool ? pool->Cost.itemId : std::string();
}

std::int32_t FusionPoolLookup::GetTierFromReward(std::string_view itemId) const {
  if (!pools_) return 0;
  for (const auto& [id, pool] : *pools_) {
    for (const RateGroup& group : pool.RateGroups) {
      for (const Weight& weight : group.Weights) {
        if (weight.ItemId == itemId) return weight.Tier;
      }
    }
  }
  return 0;
}

}  // namespace Lumaville
