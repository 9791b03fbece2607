#pragma once
// ConfigurationData: the value of the storage object "Static"/"TicketFeatures": the price and the
// ticket of each paid feature, by feature key, in the order of the JSON text.
#include <optional>
#include <string>

#include "base/json/json.hpp"
#include "data/base_reward.hpp"

namespace Lumaville {

struct ConfigurationData {
  struct FeatureData {
    std::string featureKey;
    bool costActive = false;  // whether the feature has a price
    std::optional<BaseReward> cost;  // the price: currency or item and amount; none when absent
    bool ticketActive = false;       // whether a ticket item can be used instead
    std::optional<BaseReward> ticket;
  };
  lv::OrderedMap<std::string, FeatureData> features;
};
LV_JSON_STRUCT(ConfigurationData::FeatureData, (), (featureKey, costActive, cost, ticketActive, ticket))
LV_JSON_STRUCT(ConfigurationData, (), (features))

}  // namespace Lumaville

LV_JSON_EXTERN(Lumaville::ConfigurationData::FeatureData, Lumaville::ConfigurationData)
