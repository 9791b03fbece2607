// The feature prices of Config: taken from the master data's feature record by SetStaticData and
// held here, beside the records they are made of.
#include <optional>
#include <string>

#include "base/errors.hpp"
#include "core/config.hpp"
#include "data/base_reward.hpp"
#include "data/configuration_data.hpp"

namespace Lumaville {

namespace {

// An empty optional means that no price or ticket is held for that feature, either because nothing
// was applied yet or because the record gave none.
struct FeaturePrices {
  std::optional<BaseReward> clubRenameCost;
  std::optional<BaseReward> clubRenameTicket;
  std::optional<BaseReward> renameCost;
  std::optional<BaseReward> renameTicket;
  std::optional<BaseReward> protectRoomCost;
  std::optional<BaseReward> protectMarryCost;
  std::optional<BaseReward> event1YearCost;
  std::optional<BaseReward> multiverseTravelCost;
  std::optional<BaseReward> treaturehunt2506Cost;
};

FeaturePrices& ConfigFeaturePricesState() {
  // Created on first use, so other static initialisers can call the getters safely in any order.
  // The fields have no lock of their own.
  static FeaturePrices state;
  return state;
}

}  // namespace

void Config::SetStaticData(const ConfigurationData* data) {
  // Checked before the state is touched, so a null record leaves the previous prices in place.
  if (data == nullptr) throw lv::ArgumentError("SetStaticData needs a feature record (data)");
  const auto& features = data->features;
  FeaturePrices& state = ConfigFeaturePricesState();
  // A feature missing from the record keeps its earlier price, while a feature that is present
  // overwrites it, even with an empty value. If a first record prices the club rename and a second
  // has no such key, the first price stays; if the second has the key without a cost, the price
  // becomes empty.
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureRenameClub))) {
    // Cost and ticket are copied as they stand; costActive and ticketActive are not consulted
    // here, so a filled optional does not tell whether the feature's flag is on.
    state.clubRenameCost = f->cost;
    state.clubRenameTicket = f->ticket;
  }
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureRenamePlayer))) {
    state.renameCost = f->cost;
    state.renameTicket = f->ticket;
  }
  // From here on only the cost is taken; a ticket given for these features is not kept.
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureProtectMyRoom))) {
    state.protectRoomCost = f->cost;
  }
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureProtectMarry))) {
    state.protectMarryCost = f->cost;
  }
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureEvent1YearReward))) {
    state.event1YearCost = f->cost;
  }
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureMultiverseTravel))) {
    state.multiverseTravelCost = f->cost;
  }
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureTreasureHunt2506))) {
    state.treaturehunt2506Cost = f->cost;
  }
}

// The getters return references into the shared state, not copies. A later SetStaticData or Reset
// changes what a held reference shows, so copy the value if it must outlast a reload.
const std::optional<BaseReward>& Config::ClubRenameCost() { return ConfigFeaturePricesState().clubRenameCost; }
const std::optional<BaseReward>& Config::ClubRenameTicket() { return ConfigFeaturePricesState().clubRenameTicket; }
const std::optional<BaseReward>& Config::RenameCost() { return ConfigFeaturePricesState().renameCost; }
const std::optional<BaseReward>& Config::RenameTicket() { return ConfigFeaturePricesState().renameTicket; }
const std::optional<BaseReward>& Config::ProtectRoomCost() { return ConfigFeaturePricesState().protectRoomCost; }
const std::optional<BaseReward>& Config::ProtectMarryCost() { return ConfigFeaturePricesState().protectMarryCost; }
const std::optional<BaseReward>& Config::Event1YearCost() { return ConfigFeaturePricesState().event1YearCost; }
const std::optional<BaseReward>& Config::MultiverseTravelCost() {
  return ConfigFeaturePricesState().multiverseTravelCost;
}
const std::optional<BaseReward>& Config::Treaturehunt2506Cost() {
  return ConfigFeaturePricesState().treaturehunt2506Cost;
}

void Config::Reset() {
  ResetServerConfig();
  // Assigning a fresh struct empties each price at once, including fields added later. This is
  // also the way to drop a price whose feature is gone from the record, since SetStaticData leaves
  // it alone.
  ConfigFeaturePricesState() = FeaturePrices();
}

}  // namespace Lumaville
