/*
 * Keeps the gacha records by id and derives from them what a purchase dialog shows. A load numbers
 * the rewards of each pool before storing the map, and the queries go through FindGacha, so an
 * unknown id and a map not yet loaded give the same neutral answer. The guarantee queries walk a
 * pool in stored order and stop as soon as the result is settled.
 */
#include "data/gacha_data_container.hpp"

#include <utility>

LV_JSON_INSTANTIATE(Lumaville::GachaReward, Lumaville::GachaCostData)

namespace Lumaville {

std::optional<::Lumaville::GachaFeature> GachaCostData::GachaFeature() const {
  for (const auto& entry : lv::EnumEntries<::Lumaville::GachaFeature>()) {
    if (entry.name == Feature) return entry.value;
  }
  return std::nullopt;
}

// Order is not read from the JSON, so it has to be set after parsing and again if Rewards is
// reordered.
void GachaCostData::AssignOrders() {
  if (!Rewards) return;
  for (std::size_t i = 0; i < Rewards->size(); ++i) (*Rewards)[i].Order = static_cast<std::int32_t>(i);
}

void GachaDataContainer::AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) {
  storageInitializeObjects.push_back(MakeRequest<std::optional<GachaMap>>(
      std::string(StorageKey),
      [this](std::optional<GachaMap> gachas) { return ReadGachasStorageData(std::move(gachas)); }));
}

bool GachaDataContainer::ReadGachasStorageData(std::optional<GachaMap> gachas) {
  if (gachas) {
    for (auto& entry : *gachas) entry.second.AssignOrders();
  }
  // Assigned even when none arrived, so a failed load clears the earlier map.
  gachaDict_ = std::move(gachas);
  return gachaDict_.has_value();
}

// The pointer leads into gachaDict_ and must not be used after a load or SetGachaDict replaces the
// map.
const GachaCostData* GachaDataContainer::FindGacha(std::string_view gachaId) const {
  if (!gachaDict_) return nullptr;
  return gachaDict_->Find(std::string(gachaId));
}

bool GachaDataContainer::GetGachaDataById(std::string_view gachaId, const GachaCostData*& gachaData) const {
  gachaData = FindGacha(gachaId);
  return gachaData != nullptr;
}

ShowCurrencyDisplayMode GachaDataContainer::GetGachaCostDisplayMode(std::string_view gachaId) const {
  using Mode = ShowCurrencyDisplayMode;
  const GachaCostData* gacha = FindGacha(gachaId);
  if (!gacha) return Mode::None;
  const bool hasTicket = gacha->HasTicket();
  switch (gacha->CurrencyType) {
    case CurrencyType::currency01:
      return hasTicket ? Mode::TicketAndMint : Mode::Mint;
    case CurrencyType::currency02:
      return hasTicket ? Mode::TicketAndMoon : Mode::Moon;
    // Any other currency shows both counters, and a ticket makes no difference here.
    default:
      return Mode::MintAndMoon;
  }
}

std::string GachaDataContainer::GetTicketIdUsedForGacha(std::string_view gachaId) const {
  const GachaCostData* gacha = FindGacha(gachaId);
  return gacha ? gacha->TicketItemId : std::string();
}

bool GachaDataContainer::IsItemOnGuaranteedList(std::string_view gachaId, std::string_view itemId,
                                                std::int32_t& guaranteeAmount) const {
  guaranteeAmount = 0;
  const GachaCostData* gacha = FindGacha(gachaId);
  if (!gacha || !gacha->Rewards) return false;
  for (const GachaReward& reward : *gacha->Rewards) {
    // The first match ends the search: if an item is listed with Guarantee 0 and later with 10,
    // the result is false and the amount 0.
    if (reward.Reward && reward.Reward->itemId == itemId) {
      guaranteeAmount = reward.Guarantee;
      return reward.IsGuaranteed();
    }
  }
  return false;
}

bool GachaDataContainer::HasGachaGuarantee(std::string_view gachaId) const {
  const GachaCostData* gacha = FindGacha(gachaId);
  if (!gacha || !gacha->Rewards) return false;
  for (const GachaReward& reward : *gacha->Rewards) {
    if (reward.IsGuaranteed()) return true;
  }
  return false;
}

bool GachaDataContainer::IsGachaHasMultipleGuaranteeItems(std::string_view gachaId) const {
  const GachaCostData* gacha = FindGacha(gachaId);
  if (!gacha || !gacha->Rewards) return false;
  int count = 0;
  for (const GachaReward& reward : *gacha->Rewards) {
    // The count rises only for guaranteed rewards: Guarantee values 0, 10, 5 count 0, 1, 2, and
    // the third reward returns true.
    if (reward.IsGuaranteed() && ++count >= 2) return true;
  }
  return false;
}

}  // namespace Lumaville
