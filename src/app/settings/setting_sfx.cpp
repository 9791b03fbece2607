/*
 * Links three volume sliders to the settings record and to the sound, radio and voice-chat parts.
 * Build makes the sliders, and Initialize gives them range and stored value before it attaches the
 * handlers. A handler applies the new value and saves the record, so the handlers need the
 * settingData and settingManager members in place.
 */
#include "app/settings/setting_sfx.hpp"

#include <cmath>

#include "app/radio/radio_controller.hpp"
#include "app/setting_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/slider.hpp"
#include "social/chat/voice_chat_manager.hpp"
#include "ui/sound/sound_manager.hpp"

namespace Lumaville {

void SettingSFX::Initialize() {
  BaseSettingComponent::Initialize();
  lv::engine::ui::Slider* bgm = bgmSlider.Get();
  lv::engine::ui::Slider* sfx = sfxSlider.Get();
  lv::engine::ui::Slider* voice = voiceChatSlider.Get();
  // All three are checked before any is set up, so a page lacking one slider gets no ranges and no
  // handlers at all.
  if (bgm == nullptr || sfx == nullptr || voice == nullptr) {
    lv::engine::Debug::LogError("[SettingSFX] The sound page lacks a slider");
    return;
  }
  InitSlider(bgm, settingData->bgmVol, 1, SettingManager::VolumeScale);
  InitSlider(sfx, settingData->sfxVol, 1, SettingManager::VolumeScale);
  InitSlider(voice, settingData->voiceChatVol, -50, 50);
  // Attached after the start values are set, so restoring them does not run the handlers and save
  // the record.
  bgm->onValueChanged.AddListener([this](float value) { OnBgmValueChange(value); });
  sfx->onValueChanged.AddListener([this](float value) { OnSfxValueChange(value); });
  voice->onValueChanged.AddListener([this](float value) { OnVoicChatValueChange(value); });
  // Called by hand because the start value was set without a handler: this passes the stored level
  // to voice chat, and also saves the record once at each initialisation.
  OnVoicChatValueChange(voice->value());
}

// The value goes last so that it meets the final range; set earlier, a start of 5000 could be
// limited by the slider's previous maximum.
void SettingSFX::InitSlider(lv::engine::ui::Slider* slider, float start, float min, float max) {
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  slider->SetValue(start);
}

void SettingSFX::OnBgmValueChange(float value) {
  // A slider at 5000 gives 0.5 and the lowest position, 1, gives 0.0001. The record keeps the
  // slider's own number, not the fraction, and gets it even when there is no sound manager.
  if (SoundManager* sound = SoundManager::Instance()) sound->SetBgmVolume(value / SettingManager::VolumeScale);
  settingData->bgmVol = value;
  settingManager->Save();
  // A playing radio follows the music volume.
  RadioController::Instance().SetRadioVolume();
}

void SettingSFX::OnSfxValueChange(float value) {
  if (SoundManager* sound = SoundManager::Instance()) sound->SetSfxVolume(value / SettingManager::VolumeScale);
  settingData->sfxVol = value;
  settingManager->Save();
}

void SettingSFX::OnVoicChatValueChange(float value) {
  // Voice chat takes the whole number (it ignores it until it can use the microphone); it is stored either way.
  const float whole = std::trunc(value);
  // The fraction is cut toward zero: 12.7 gives 12 and -12.7 gives -12. The same whole number is
  // stored below.
  VoiceChat::VoiceChatManager::SetMicrophonVolume(static_cast<std::int32_t>(whole));
  settingData->voiceChatVol = whole;
  settingManager->Save();
}

lv::engine::GameObject* SettingSFX::Build(SettingSFX& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingSFX", parent);
  page.bgmSlider = setting_page::MakeSlider("Bgm", object->transform());
  page.sfxSlider = setting_page::MakeSlider("Sfx", object->transform());
  page.voiceChatSlider = setting_page::MakeSlider("VoiceChat", object->transform());
  lv::engine::Transform* at = object->transform();
  // Row numbers tie a caption to its slider, so both calls of a pair must use the same one.
  setting_rows::Caption(at, "setting_music", 0);
  setting_rows::Slider(page.bgmSlider.Get(), 0);
  setting_rows::Caption(at, "setting_sound_effects", 1);
  setting_rows::Slider(page.sfxSlider.Get(), 1);
  setting_rows::Caption(at, "setting_voice_chat", 2);
  setting_rows::Slider(page.voiceChatSlider.Get(), 2);
  return object;
}

}  // namespace Lumaville
