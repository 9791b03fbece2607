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

FeaturePrices& State() {
  static FeaturePrices state;
  return state;
}

}  // namespace

void Config::SetStaticData(const ConfigurationData* data) {
  if (data == nullptr) throw lv::ArgumentError("SetStaticData needs a feature record (data)");
  const auto& features = data->features;
  FeaturePrices& state = State();
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureRenameClub))) {
    state.clubRenameCost = f->cost;
    state.clubRenameTicket = f->ticket;
  }
  if (const ConfigurationData::FeatureData* f = features.Find(std::string(kFeatureRenamePlayer))) {
    state.renameCost = f->cost;
    state.renameTicket = f->ticket;
  }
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

const std::optional<BaseReward>& Config::ClubRenameCost() { return State().clubRenameCost; }
const std::optional<BaseReward>& Config::ClubRenameTicket() { return State().clubRenameTicket; }
const std::optional<BaseReward>& Config::RenameCost() { return State().renameCost; }
const std::optional<BaseReward>& Config::RenameTicket() { return State().renameTicket; }
const std::optional<BaseReward>& Config::ProtectRoomCost() { return State().protectRoomCost; }
const std::optional<BaseReward>& Config::ProtectMarryCost() { return State().protectMarryCost; }
const std::optional<BaseReward>& Config::Event1YearCost() { return State().event1YearCost; }
const std::optional<BaseReward>& Config::MultiverseTravelCost() {
  return State().multiverseTravelCost;
}
const std::optional<BaseReward>& Config::Treaturehunt2506Cost() {
  return State().treaturehunt2506Cost;
}

void Config::Reset() {
  ResetServerConfig();
  State() = FeaturePrices();
}

}  // namespace Lumaville
