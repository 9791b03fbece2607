#pragma once
// SettingDisplay: the display page. Texture quality (Low, Medium, High), the frame-rate cap (30, 60,
// unlimited, which is 360 here) and the FPS counter (on/off). High on a device below
// SettingStore::LargeDeviceMemoryMb of memory asks first through the navigator's alert popup.
#include <memory>

#include "app/settings/base_setting_component.hpp"
#include "core/lifetime.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "ui/widgets/toggle_single_value.hpp"

namespace Lumaville {

class SettingDisplay final : public BaseSettingComponent, public lv::core::WithLifetime {
 public:
  ToggleSingleValue textureToggles;
  ToggleSingleValue limitFramerateToggle;
  ToggleSingleValue fpsOnOffToggle;
  int currentLavel = 0;  // the quality level in force

  void Initialize() override;
  void SetToggleListenerAndData();
  void TextureQualityValueChange(int level);
  void ChangeQuality(int level);
  void TargetFramerateValueChanged(int value);
  void FpsValueChanged(int value);

  // The page's object under `parent` with this controller's widgets.
  static lv::engine::GameObject* Build(SettingDisplay& page, lv::engine::Transform* parent);

 private:
};

}  // namespace Lumaville
