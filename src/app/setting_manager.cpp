#include "app/setting_manager.hpp"

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"

namespace Lumaville {

SettingManager& SettingManager::Instance() {
  static SettingManager instance;
  return instance;
}

void SettingManager::InstallHooks() {
  LocalizationHooks::SetLanguageGetter([] { return Instance().GetLanguage(); });
  LocalizationHooks::SetLanguageSetter([](lv::engine::SystemLanguage language) { Instance().SetLanguage(language); });
}

void SettingManager::SetLanguage(lv::engine::SystemLanguage language) {
  currentLanguage = language;
  TimeUtils::SetCultureFormatAfterLanguage();
}

void SettingManager::ResetForTests() {
  SettingManager& manager = Instance();
  manager.currentLanguage = lv::engine::SystemLanguage::Thai;
}

}  // namespace Lumaville
