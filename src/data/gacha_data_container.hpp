#pragma once
// GachaDataContainer: every gacha's price, ticket and reward pool ("Static"/"Gachas"), and what the
// purchase dialogs ask of them: the currency counters, the ticket, the guarantees.
#include <cstdint>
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

// The feature a gacha belongs to, named by GachaCostData::Feature.
enum class GachaFeature : std::int32_t {
  unknown = 0,
  gacha_box = 1,
  gacha_club = 2,
  gacha_appearance = 3,
  gacha_machine = 4,
};
LV_JSON_ENUM(GachaFeature, unknown, gacha_box, gacha_club, gacha_appearance, gacha_machine)

// One reward of a gacha pool.
struct GachaReward {
  std::optional<BaseReward> Reward;
  std::int32_t Tier = 0;
  std::int32_t Guarantee = 0;  // greater than 0 marks a guaranteed reward
  float Weight = 0.0f;
  std::int32_t Order = 0;  // the reward's index in its pool, set by the container; not in the JSON

  bool IsGuaranteed() const { return Guarantee > 0; }
};
LV_JSON_STRUCT(GachaReward, (), (Reward, Tier, Guarantee, Weight))
LV_JSON_RENAME(GachaReward, {"Reward", "reward"}, {"Tier", "tier"}, {"Guarantee", "guarantee"}, {"Weight", "weight"})

// One gacha's cost record.
struct GachaCostData {
  std::string Id;
  std::string Feature;  // the name of a GachaFeature
  ::Lumaville::CurrencyType CurrencyType = ::Lumaville::CurrencyType::currency00;
  std::int64_t Cost = 0;
  std::string TicketItemId;  // empty when the gacha takes no ticket
  std::int32_t TicketAmount = 0;
  std::optional<std::vector<GachaReward>> Rewards;

  // Feature read as a GachaFeature member name (exact letter case); none when it names no member
  // (the empty text and numbers included).
  std::optional<::Lumaville::GachaFeature> GachaFeature() const;
  // Whether the gacha takes a ticket: TicketItemId is not empty.
  bool HasTicket() const { return !TicketItemId.empty(); }
  // Sets the Order of each reward to its index in Rewards, from 0; nothing without Rewards.
  void AssignOrders();
};
LV_JSON_STRUCT(GachaCostData, (), (Id, Feature, CurrencyType, Cost, TicketItemId, TicketAmount, Rewards))
LV_JSON_RENAME(GachaCostData, {"Id", "gachaId"}, {"Feature", "gachaFeature"}, {"CurrencyType", "costCurrency"},
               {"Cost", "costAmount"}, {"TicketItemId", "ticketItemId"}, {"TicketAmount", "ticketAmount"},
               {"Rewards", "rewards"})

// Which currency counters (mint, moon, gacha ticket) a currency bar shows (the bar's
// Store::ShowCurrency::DisplayMode).
enum class ShowCurrencyDisplayMode : std::int32_t {
  MintAndMoon = 0,
  TicketAndMoon = 1,
  TicketAndMint = 2,
  Moon = 3,
  Mint = 4,
  None = 5,
};
LV_JSON_ENUM(ShowCurrencyDisplayMode, MintAndMoon, TicketAndMoon, TicketAndMint, Moon, Mint, None)

class GachaDataContainer : public BaseDataContainer {
 public:
  static constexpr std::string_view StorageKey = MasterTables::kGachas;
  using GachaMap = lv::OrderedMap<std::string, GachaCostData>;

  // One request: "Static"/"Gachas" as a map of gacha id to cost record, to ReadGachasStorageData.
  void AddStaticStorageObjects(StorageRequestList& storageInitializeObjects) override;

  // Stores the map (none too) and numbers each pool's rewards; false for none. Worker thread.
  bool ReadGachasStorageData(std::optional<GachaMap> gachas);

  // The gacha's record, or null.
  bool GetGachaDataById(std::string_view gachaId, const GachaCostData*& gachaData) const;
  const GachaCostData* FindGacha(std::string_view gachaId) const;
  // The counters the price shows; None for a gacha id that is not known (the price table is empty).
  ShowCurrencyDisplayMode GetGachaCostDisplayMode(std::string_view gachaId) const;
  // The gacha's TicketItemId as stored; the empty text for an unknown gacha.
  std::string GetTicketIdUsedForGacha(std::string_view gachaId) const;
  // The first reward of the pool for the item decides: guaranteeAmount is its Guarantee (0 when
  // the gacha or the item is not found) and the result whether that is above 0.
  bool IsItemOnGuaranteedList(std::string_view gachaId, std::string_view itemId, std::int32_t& guaranteeAmount) const;
  bool HasGachaGuarantee(std::string_view gachaId) const;
  // At least two guaranteed rewards in the pool.
  bool IsGachaHasMultipleGuaranteeItems(std::string_view gachaId) const;

  // The map as read; none until a load handed one over (or after one that handed over none).
  const std::optional<GachaMap>& GachaDict() const { return gachaDict_; }
  void SetGachaDict(std::optional<GachaMap> gachas) { gachaDict_ = std::move(gachas); }

 private:
  std::optional<GachaMap> gachaDict_;
};

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::GachaReward, Lumaville::GachaCostData)
