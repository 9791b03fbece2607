#include "app/settings/base_setting_component.hpp"

#include "app/setting_manager.hpp"

namespace Lumaville {

void BaseSettingComponent::Initialize() {
  settingManager = &SettingManager::Instance();
  settingData = &settingManager->SettingData();
}

}  // namespace Lumaville
