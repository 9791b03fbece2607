#pragma once
// SettingManager: the player's settings; here the chosen language, which the clock's date texts
// and the localization system follow. The composition root points core's language hooks here
// (InstallHooks).
#include "engine/system_language.hpp"

namespace Lumaville {

class SettingManager {
 public:
  static SettingManager& Instance();

  // The chosen language; Thai until one is stored.
  lv::engine::SystemLanguage GetLanguage() const { return currentLanguage; }
  // Stores the language, then applies it to the clock's display culture.
  void SetLanguage(lv::engine::SystemLanguage language);

  // Core's language getter and setter read and store the language here. Main thread, at start-up.
  static void InstallHooks();

  // Back to the default language (tests).
  static void ResetForTests();

  SettingManager(const SettingManager&) = delete;
  SettingManager& operator=(const SettingManager&) = delete;

 private:
  SettingManager() = default;

  lv::engine::SystemLanguage currentLanguage = lv::engine::SystemLanguage::Thai;
};

}  // namespace Lumaville
