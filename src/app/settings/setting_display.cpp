/*
 * Runs the display page: each toggle group reports the index of the chosen option, and a handler
 * writes it to the settings record, saves, and applies it to the engine or the FPS counter.
 * Choosing High texture quality on a device with little memory takes a detour through an alert,
 * and nothing is stored until the player accepts. Build fixes the order of the options, and the
 * handlers depend on that order.
 */
#include "app/settings/setting_display.hpp"
#include "ui_state/navigator_state.hpp"

#include <memory>

#include "app/setting_manager.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "core/memory_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/quality_settings.hpp"
#include "player/setting_store.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

namespace {
constexpr int kHigh = static_cast<int>(TextureQualityLevel::High);
}  // namespace

void SettingDisplay::Initialize() {
  // The base goes first because the next call reads settingData.
  BaseSettingComponent::Initialize();
  SetToggleListenerAndData();
}

void SettingDisplay::SetToggleListenerAndData() {
  currentLavel = static_cast<int>(settingData->qualityLevel);
  textureToggles.Init(currentLavel, [this](int level) { TextureQualityValueChange(level); });
  fpsOnOffToggle.Init(settingData->showFps, [this](int value) { FpsValueChanged(value); });
  limitFramerateToggle.Init(static_cast<int>(settingData->targetFramerateSettingType),
                            [this](int value) { TargetFramerateValueChanged(value); });
}

void SettingDisplay::TextureQualityValueChange(int level) {
  // Memory exactly at the limit counts as large enough. Other levels than High are applied without
  // asking.
  if (level != kHigh || MemoryUtils::SystemMemorySize() >= SettingStore::LargeDeviceMemoryMb) {
    ChangeQuality(level);
    return;
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  const lv::core::LifetimeToken alive = AliveToken();
  // currentLavel still holds the old level, as ChangeQuality has not run. If it was 0 when High
  // was tapped, the toggles go back to 0.
  auto revert = [this, alive] {
    if (alive) textureToggles.Trigger(currentLavel, true);
  };
  UIAlertPopupData data;
  data.title = LocalizationSystem::GetText("warning_title");
  data.message = LocalizationSystem::GetText("quality_to_hight_msg");
  // The roles are swapped on purpose of the labels: the confirm button reads "cancel" and reverts,
  // the cancel button reads "ok" and applies High. Closing the alert counts as refusing. Labels
  // and callbacks must be changed together.
  data.confirm = LocalizationSystem::GetText("cancel");
  data.cancel = LocalizationSystem::GetText("ok");
  data.OnConfirm = revert;
  data.OnClose = revert;
  data.OnCancel = [this, alive] {
    if (alive) ChangeQuality(kHigh);
  };
  NavigatorState::ShowAlertPopup(std::move(data));
}

// Updates currentLavel as well as the record, so that a later refused alert returns to this level.
void SettingDisplay::ChangeQuality(int level) {
  currentLavel = level;
  settingData->qualityLevel = static_cast<TextureQualityLevel>(level);
  settingManager->Save();
  lv::engine::QualitySettings::SetQualityLevel(level, true);
}

void SettingDisplay::TargetFramerateValueChanged(int value) {
  // Index 0 gives 30, 1 gives 60 and any other value 360.
  lv::engine::Application::SetTargetFrameRate(value == 0 ? 30 : value == 1 ? 60 : 360);
  settingData->targetFramerateSettingType = static_cast<TargetFramerateSettingType>(value);
  settingManager->Save();
}

void SettingDisplay::FpsValueChanged(int value) {
  // Index 0 is the "on" option, so a value of 1 stores false and hides the counter.
  settingData->showFps = value == 0;
  settingManager->Save();
  if (value != 0) {
    SceneNavigator::HideFpsCounter();
  } else {
    SceneNavigator::ShowFpsCounter();
  }
}

// The number of toggles must match the labels given below: 3, 3 and 2. Reordering the frame-rate
// or FPS labels would change what their handlers' indices mean.
lv::engine::GameObject* SettingDisplay::Build(SettingDisplay& page, lv::engine::Transform* parent) {
  lv::engine::GameObject* object = setting_page::MakePage("SettingDisplay", parent);
  setting_page::MakeToggles(page.textureToggles, "Texture", 3, object->transform());
  setting_page::MakeToggles(page.limitFramerateToggle, "Framerate", 3, object->transform());
  setting_page::MakeToggles(page.fpsOnOffToggle, "Fps", 2, object->transform());
  lv::engine::Transform* at = object->transform();
  setting_rows::Caption(at, "setting_texture_quality", 0);
  setting_rows::Choices(page.textureToggles, {"setting_quality_low", "setting_quality_medium", "setting_quality_high"}, 0);
  setting_rows::Caption(at, "setting_frame_rate", 1);
  setting_rows::Choices(page.limitFramerateToggle, {"setting_fps_30", "setting_fps_60", "setting_fps_unlimited"}, 1);
  setting_rows::Caption(at, "setting_show_fps", 2);
  setting_rows::Choices(page.fpsOnOffToggle, {"setting_on", "setting_off"}, 2);
  return object;
}

}  // namespace Lumaville
