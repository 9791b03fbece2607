/*
 * Turns a page type into its name and its menu label key; a value without a name yields "Unknown"
 * and so "game_setting_Unknown".
 */
#include "app/settings/setting_panel_type.hpp"

#include "base/json/enum_names.hpp"

namespace Lumaville {

std::string_view SettingPanelTypeName(SettingPanelType type) {
  const std::string_view name = lv::EnumName(type);
  return name.empty() ? std::string_view("Unknown") : name;
}

std::string SettingMenuKey(SettingPanelType type) {
  return "game_setting_" + std::string(SettingPanelTypeName(type));
}

}  // namespace Lumaville
