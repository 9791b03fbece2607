#pragma once
// ConfigurationData: the feature-price record of the master data ("Static"/"TicketFeatures"): per
// paid feature its price and ticket, as the configuration container hands it to Config.
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "core/base_reward.hpp"

namespace Lumaville {

// One paid feature: its price and ticket (either may be absent) and whether each is in use.
struct FeatureData {
  std::optional<BaseReward> cost;
  bool costActive = false;
  std::optional<BaseReward> ticket;
  bool ticketActive = false;
};
LV_JSON_STRUCT(FeatureData, (), (cost, costActive, ticket, ticketActive))

// The features by key, in the order of the source; absent when the record has none.
struct ConfigurationData {
  std::optional<lv::OrderedMap<std::string, FeatureData>> features;
};
LV_JSON_STRUCT(ConfigurationData, (), (features))

}  // namespace Lumaville
