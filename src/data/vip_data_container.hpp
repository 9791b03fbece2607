#pragma once
// VipDataContainer: the VIP tiers ("Static"/"VIPs"), authored in ascending points; it turns a VIP
// point total into the tier's name and VipType and finds the first tier reward a player can claim.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.hpp"
#include "data/base_data_container.hpp"
#include "data/base_reward.hpp"
#include "protocol/master_tables.hpp"
#include "protocol/shared_enums.hpp"

namespace Lumaville {

// One VIP tier.
struct VipTierData {
  VipType vipId = VipType::vip000;
  std::string name;
  std::int32_t point = 0;  // the VIP point total that reaches the tier
  std::string skill1;
  std::string skill2;
  std::vector<BaseReward> rewards;
};
LV_JSON_STRUCT(VipTierData, (), (vipId, name, point, skill1, skill2, rewards))

class VipDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kVIPs;

  // The converted document.
  struct RawVipsStorage {
    std::optional<std::vector<VipTierData>> data;
  };

  // One request: "Static"/"VIPs" as RawVipsStorage, to ReadStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;
  // With a document the tiers become its data (none too) and the result is true; without one the
  // tiers stay as they were and the result is false. Worker thread.
  bool ReadStorageData(std::optional<RawVipsStorage> storage);

  // The tier a total reaches: the last tier before the first whose point is above the total
  // (empty text and vip000 for a total of 0, below the first tier, or without tiers).
  std::string GetVipName(std::int32_t vipPoint) const;
  VipType GetVipType(std::int32_t vipPoint) const;
  // The same walk, but a total equal to a tier's point stops before that tier (club approvals).
  std::pair<std::string, VipType> GetVipTierNameAndType(std::int32_t vipPoint) const;
  // Tiers are known and the total is not 0.
  bool HasVip(std::int32_t vipPoint) const;
  // The first tier index from latestClaimRank on whose point the total reaches; -1 when there is
  // none, when latestClaimRank is outside the list, or without tiers.
  std::int32_t GetFirstClaimableVipRankRewardIndex(std::int32_t accumulatedVipPoint,
                                                   std::int32_t latestClaimRank) const;

  // The tiers in document order; none until read.
  const std::optional<std::vector<VipTierData>>& VipTierDatas() const { return vipTierDatas_; }
  void SetVipTierDatas(std::optional<std::vector<VipTierData>> tiers) { vipTierDatas_ = std::move(tiers); }

 private:
  // The (name, type) of the last tier passed before the first that stops the walk.
  std::pair<std::string, VipType> WalkTiers(std::int32_t vipPoint, bool stopAtEqual) const;

  std::optional<std::vector<VipTierData>> vipTierDatas_;
};

LV_JSON_STRUCT(VipDataContainer::RawVipsStorage, (), (data))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::VipTierData, Lumaville::VipDataContainer::RawVipsStorage)
