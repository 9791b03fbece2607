/*
 * Carries values from the one settings record to the engine, the sound manager and the navigator.
 * The record lives in SettingStore; the methods here read it afresh through SettingData(), so a
 * changed field takes effect once the matching Setting method runs again.
 */
#include "app/setting_manager.hpp"

#include "core/localization_hooks.hpp"
#include "core/time_utils.hpp"
#include "engine/application.hpp"
#include "engine/quality_settings.hpp"
#include "engine/screen.hpp"
#include "player/setting_store.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

// Both hooks look up Instance() on each call and keep no pointer, so they still reach the manager
// that is current after ResetForTests.
void SettingManager::InstallHooks() {
  LocalizationHooks::SetLanguageGetter([] { return Instance().GetLanguage(); });
  LocalizationHooks::SetLanguageSetter([](lv::engine::SystemLanguage language) { Instance().SetLanguage(language); });
}

::Lumaville::SettingData& SettingManager::SettingData() { return SettingStore::Data(); }

bool SettingManager::PreInitialize() { return SettingStore::PreInitialize(); }

void SettingManager::Initialize() {
  // Must come before ConfigSetting, whose SettingQuality step hands this field to the engine.
  SettingData().qualityLevel = static_cast<TextureQualityLevel>(FilterAvaliableQualityLevel());
  ConfigSetting();
}

void SettingManager::ConfigSetting() {
  lv::engine::Screen::SetSleepTimeout(lv::engine::SleepTimeout::NeverSleep);
  SettingFps();
  SettingSound();
  SettingQuality();
}

void SettingManager::SettingFps() {
  // 60 also stands when the stored type matches none of the cases.
  int frameRate = 60;
  switch (SettingData().targetFramerateSettingType) {
    case TargetFramerateSettingType::Thirty: frameRate = 30; break;
    case TargetFramerateSettingType::Sixty: frameRate = 60; break;
    case TargetFramerateSettingType::Unlimited: frameRate = lv::engine::Screen::currentResolution().refreshRate; break;
  }
  lv::engine::Application::SetTargetFrameRate(frameRate);
  if (SettingData().showFps) {
    SceneNavigator::ShowFpsCounter();
  } else {
    SceneNavigator::HideFpsCounter();
  }
}

void SettingManager::SettingSound() {
  const ::Lumaville::SettingData& record = SettingData();
  SoundManager* sound = SoundManager::Instance();
  if (sound == nullptr) return;
  // VolumeScale is a float, so the division keeps its fraction: a stored 5000 becomes 0.5.
  sound->SetBgmVolume(record.bgmVol / VolumeScale);
  sound->SetSfxVolume(record.sfxVol / VolumeScale);
}

void SettingManager::SettingQuality() {
  lv::engine::QualitySettings::SetQualityLevel(static_cast<int>(SettingData().qualityLevel), true);
}

void SettingManager::Save() { SettingStore::Save(); }

lv::engine::SystemLanguage SettingManager::GetLanguage() { return SettingData().currentLanguage; }

void SettingManager::SetLanguage(lv::engine::SystemLanguage language) {
  // The record changes first, so the language getter already returns the new language when the
  // culture is updated.
  SettingData().currentLanguage = language;
  Save();
  TimeUtils::SetCultureFormatAfterLanguage();
}

void SettingManager::ResetForTests() {
  Singleton<SettingManager>::ResetForTests();
  SettingStore::ResetForTests();
}

std::int32_t SettingManager::BestAvaliableQualityLevel() { return SettingStore::BestAvaliableQualityLevel(); }
std::int32_t SettingManager::FilterAvaliableQualityLevel() { return SettingStore::FilterAvaliableQualityLevel(); }

}  // namespace Lumaville
