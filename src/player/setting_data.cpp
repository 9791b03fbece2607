/*
 * Compiles the JSON conversions of the settings record here once.
 */
#include "player/setting_data.hpp"

LV_JSON_INSTANTIATE(Lumaville::SettingData)
