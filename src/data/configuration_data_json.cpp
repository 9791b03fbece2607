// The JSON conversions of the records in configuration_data.hpp, compiled once here.
#include "data/configuration_data.hpp"

LV_JSON_INSTANTIATE(Lumaville::ConfigurationData::FeatureData, Lumaville::ConfigurationData)
