#pragma once
// SettingManager: applies the player's device settings (the one record of SettingStore, stored
// under "Setting") when the title scene starts: the screen never sleeps, the target frame rate, the
// music and effect volumes into the sound manager, and the rendering quality, filtered by the
// device's memory. It also keeps the chosen language, which the clock's date texts and the
// localization system follow; the composition root points core's language hooks here
// (InstallHooks). Main thread only; the local save store must be open.
#include <cstdint>

#include "core/singleton.hpp"
#include "engine/system_language.hpp"
#include "player/setting_data.hpp"

namespace Lumaville {

class SettingManager : public Singleton<SettingManager> {
 public:
  SettingManager() = default;

  // The record (SettingStore::Data): the stored one, or new defaults with the best quality level
  // for the device, saved at once.
  ::Lumaville::SettingData& SettingData();
  // Loads the stored record; true when none was stored (the first run after install).
  bool PreInitialize();
  // Takes the record, lowers its quality level to what the device may run (not saved), then
  // ConfigSetting.
  void Initialize();
  // Never sleep, then SettingFps, SettingSound and SettingQuality.
  void ConfigSetting();
  // The target frame rate: 30, 60, or the display's refresh rate for Unlimited; then the
  // navigator's FPS counter shown when showFps is set, hidden otherwise.
  void SettingFps();
  // The volumes bgmVol / 10000 and sfxVol / 10000 into the sound manager.
  void SettingSound();
  // The engine's quality level, with its expensive changes applied.
  void SettingQuality();
  // Stores the record under "Setting".
  void Save();

  lv::engine::SystemLanguage GetLanguage();
  // Stores the language, saves, then the clock's display culture follows it.
  void SetLanguage(lv::engine::SystemLanguage language);

  static std::int32_t BestAvaliableQualityLevel();
  static std::int32_t FilterAvaliableQualityLevel();

  // The divisor of the volumes handed to the sound manager (the sliders' full scale).
  static constexpr float VolumeScale = 10000;

  // Core's language getter and setter read and store the language here. Main thread, at start-up.
  static void InstallHooks();

  // A new manager, and the record held in memory forgotten (the stored one stays) (tests).
  static void ResetForTests();
};

}  // namespace Lumaville
