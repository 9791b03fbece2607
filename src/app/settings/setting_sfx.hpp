#pragma once
// SettingSFX: the sound page. The music and effect sliders run 1..10000 (the sound manager gets the
// value / 10000, never silence), the voice-chat slider -50..50 (stored as a whole number). Every
// movement is stored at once.
#include "app/settings/base_setting_component.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Slider;
}
}  // namespace lv::engine

namespace Lumaville {

class SettingSFX final : public BaseSettingComponent {
 public:
  lv::engine::Ref<lv::engine::ui::Slider> bgmSlider;
  lv::engine::Ref<lv::engine::ui::Slider> sfxSlider;
  lv::engine::Ref<lv::engine::ui::Slider> voiceChatSlider;

  void Initialize() override;
  // The minimum, then the maximum, then the value.
  static void InitSlider(lv::engine::ui::Slider* slider, float start, float min, float max);
  void OnBgmValueChange(float value);
  void OnSfxValueChange(float value);
  void OnVoicChatValueChange(float value);

  static lv::engine::GameObject* Build(SettingSFX& page, lv::engine::Transform* parent);
};

}  // namespace Lumaville
