#pragma once
// The pages of the settings panel (SettingPanelType) in menu order. A menu label's localization
// key is "game_setting_" followed by the member's name.
#include <array>
#include <string>
#include <string_view>

#include "protocol/shared_enums.hpp"

namespace Lumaville {

// The pages of the menu, in value order (Unknown has no page and no button).
inline constexpr std::array<SettingPanelType, 8> kSettingMenuPages = {
    SettingPanelType::NoticeA, SettingPanelType::NoticeB,      SettingPanelType::Display, SettingPanelType::SFX,
    SettingPanelType::Systems, SettingPanelType::Notification, SettingPanelType::Account,
    SettingPanelType::RedeemCode};

// The member's name; "Unknown" for a value outside the enumeration.
std::string_view SettingPanelTypeName(SettingPanelType type);
// "game_setting_{name}".
std::string SettingMenuKey(SettingPanelType type);

}  // namespace Lumaville
