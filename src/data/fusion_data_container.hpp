#pragma once
// FusionDataContainer: the fusion pools of "Static"/"FusionPrototypes" ({"pools": [...]}) by pool
// id, in the order the ids were first met (the first pool of an id wins). A pool is active at one
// folded hour (its hourMod), names its card, costs one price and holds its prize table, whose
// tiers the client reads; the draw is the world's. Replaced whole on every load.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/base_reward.hpp"
#include "protocol/item_enums.hpp"
#include "protocol/master_tables.hpp"

namespace Lumaville {

struct Weight {
  std::int32_t Tier = 0;
  std::int32_t Amount = 0;
  std::string ItemId;
  float WeightValue = 0;
  std::string RewardClass;
};
LV_JSON_STRUCT(Weight, (), (Tier, Amount, ItemId, WeightValue, RewardClass))
LV_JSON_RENAME(Weight, {"Tier", "tier"}, {"Amount", "amount"}, {"ItemId", "itemId"}, {"WeightValue", "weight"},
               {"RewardClass", "rewardClass"})

struct RateGroup {
  std::string RateId;
  std::vector<Weight> Weights;  // empty when absent
};
LV_JSON_STRUCT(RateGroup, (), (RateId, Weights))
LV_JSON_RENAME(RateGroup, {"RateId", "rateId"}, {"Weights", "weights"})

struct FusionData {
  ::Lumaville::Gender Gender = ::Lumaville::Gender::all;
  std::string PoolId;
  std::int32_t HourMod = 0;
  std::string PoolName;
  std::vector<RateGroup> RateGroups;
  BaseReward Cost;
};
LV_JSON_STRUCT(FusionData, (), (Gender, PoolId, HourMod, PoolName, RateGroups, Cost))
LV_JSON_RENAME(FusionData, {"Gender", "gender"}, {"PoolId", "poolId"}, {"HourMod", "hourMod"}, {"PoolName", "poolName"},
               {"RateGroups", "rateGroups"}, {"Cost", "cost"})

// The card names of the pools (the client does not refer to them).
struct FusionPoolKey {
  static constexpr std::string_view Spade = "Spade";
  static constexpr std::string_view Heart = "Heart";
  static constexpr std::string_view Diamond = "Diamond";
  static constexpr std::string_view Club = "Club";
  static constexpr std::string_view Joker = "Joker";
};

class FusionDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view FusionPrototypesKey = MasterTables::kFusionPrototypes;
  using FusionPoolMap = lv::OrderedMap<std::string, FusionData>;

  struct FusionDataResponse {
    std::optional<std::vector<FusionData>> pools;
  };

  // One request: "Static"/"FusionPrototypes" to ReadEventStorageDatas.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // False (and no map) for a missing value or one without "pools"; otherwise InitFusionData and
  // true. Worker thread.
  bool ReadEventStorageDatas(std::optional<FusionDataResponse> response);
  // A new map from the pools, the first pool of an id kept.
  void InitFusionData(const std::vector<FusionData>& pools);
  // The pools; none until loaded.
  std::shared_ptr<const FusionPoolMap> FusionPools() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const FusionPoolMap> fusionPools_;
};
LV_JSON_STRUCT(FusionDataContainer::FusionDataResponse, (), (pools))

// The four pool lookups of a fusion, over the map a fusion took (none: no pools, so "", 0, "" and 0).
class FusionPoolLookup {
 public:
  explicit FusionPoolLookup(std::shared_ptr<const FusionDataContainer::FusionPoolMap> pools) : pools_(std::move(pools)) {}
  // The card name of the first pool whose hourMod is the hour (0 to 23) folded by fusionMod (the
  // plain hour for 0); "" for none.
  std::string DetermineFusionPool(std::int32_t hour, std::int32_t fusionMod) const;
  // The price and currency of the first pool of that card name; 0 and "" for none.
  std::int64_t GetPricePool(std::string_view poolName) const;
  std::string GetCurrencyPool(std::string_view poolName) const;
  // The tier of the first prize of that item id over all pools, groups and weights; 0 for none.
  std::int32_t GetTierFromReward(std::string_view itemId) const;

 private:
  const FusionData* ByName(std::string_view poolName) const;
  std::shared_ptr<const FusionDataContainer::FusionPoolMap> pools_;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::Weight, Lumaville::RateGroup, Lumaville::FusionData,
               Lumaville::FusionDataContainer::FusionDataResponse)
