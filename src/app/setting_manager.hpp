#pragma once
// SettingManager: the player's settings; here the chosen language, which the clock's date texts
// and the localization system follow. Installs core's language hook when it is first made.
#include "engine/system_language.hpp"

namespace Lumaville {

class SettingManager {
 public:
  static SettingManager& Instance();

  // The chosen language; Thai until one is stored.
  lv::engine::SystemLanguage GetLanguage() const { return currentLanguage; }
  // Stores the language, then applies it to the clock's display culture.
  void SetLanguage(lv::engine::SystemLanguage language);

  // Back to the defaults, hook re-installed (tests).
  static void ResetForTests();

  SettingManager(const SettingManager&) = delete;
  SettingManager& operator=(const SettingManager&) = delete;

 private:
  SettingManager();
  void InstallHooks();

  lv::engine::SystemLanguage currentLanguage = lv::engine::SystemLanguage::Thai;
};

}  // namespace Lumaville
