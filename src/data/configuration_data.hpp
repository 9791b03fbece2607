#pragma once
// ConfigurationData: the feature costs of the storage object "Static"/"TicketFeatures", by feature
// key: the price of a paid feature and the ticket item that may stand in for it.
#include <string>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

struct ConfigurationData {
  struct FeatureData {
    std::string featureKey;
    bool costActive = false;
    BaseReward cost;
    bool ticketActive = false;
    BaseReward ticket;
  };

  // The features by feature key, in the order of the JSON text.
  lv::OrderedMap<std::string, FeatureData> features;
};
LV_JSON_STRUCT(ConfigurationData::FeatureData, (), (featureKey, costActive, cost, ticketActive, ticket))
LV_JSON_STRUCT(ConfigurationData, (), (features))

}  // namespace Lumaville
