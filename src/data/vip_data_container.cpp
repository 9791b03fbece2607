/*
 * Keeps the list of VIP tiers and answers questions about a point total by walking it from the
 * front. ReadStorageData replaces the list when the requested document arrives. The name and type
 * lookups share WalkTiers and differ only in how it treats a total equal to a tier's point. The
 * reward search runs separately, starting from a given index.
 */
#include "data/vip_data_container.hpp"

LV_JSON_INSTANTIATE(Lumaville::VipTierData, Lumaville::VipDataContainer::RawVipsStorage)

namespace Lumaville {

void VipDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<RawVipsStorage>>(
      std::string(StorageKey),
      [this](std::optional<RawVipsStorage> storage) { return ReadStorageData(std::move(storage)); }));
}

bool VipDataContainer::ReadStorageData(std::optional<RawVipsStorage> storage) {
  if (!storage) return false;
  vipTierDatas_ = std::move(storage->data);
  return true;
}

// Relies on ascending points, because the first tier above the total ends the walk. With tiers at
// 100, 300 and 500, a total of 300 gives the second tier, or the first when stopAtEqual is set.
std::pair<std::string, VipType> VipDataContainer::WalkTiers(std::int32_t vipPoint, bool stopAtEqual) const {
  std::pair<std::string, VipType> answer{std::string(), VipType::vip000};
  if (vipPoint == 0 || !vipTierDatas_) return answer;
  for (const VipTierData& tier : *vipTierDatas_) {
    if (tier.point > vipPoint || (stopAtEqual && tier.point == vipPoint)) break;
    answer = {tier.name, tier.vipId};
  }
  return answer;
}

std::string VipDataContainer::GetVipName(std::int32_t vipPoint) const { return WalkTiers(vipPoint, false).first; }

VipType VipDataContainer::GetVipType(std::int32_t vipPoint) const { return WalkTiers(vipPoint, false).second; }

std::pair<std::string, VipType> VipDataContainer::GetVipTierNameAndType(std::int32_t vipPoint) const {
  return WalkTiers(vipPoint, true);
}

// This does not mean that a tier is reached: a total of 50 below a first tier of 100 gives true
// here, yet an empty name from GetVipName.
bool VipDataContainer::HasVip(std::int32_t vipPoint) const { return vipTierDatas_.has_value() && vipPoint != 0; }

std::int32_t VipDataContainer::GetFirstClaimableVipRankRewardIndex(std::int32_t accumulatedVipPoint,
                                                                   std::int32_t latestClaimRank) const {
  // A negative rank lies outside the list like one past its end: nothing is read before the list.
  if (!vipTierDatas_ || latestClaimRank < 0) return -1;
  const auto count = static_cast<std::int64_t>(vipTierDatas_->size());
  // The rank is used directly as a zero-based index, and the tier at it is a candidate too. With
  // points 100, 300, 500 and a total of 300, rank 1 gives 1 and rank 2 gives -1.
  for (std::int64_t i = latestClaimRank; i < count; ++i) {
    if ((*vipTierDatas_)[static_cast<std::size_t>(i)].point <= accumulatedVipPoint) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace Lumaville
