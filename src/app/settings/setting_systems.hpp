#pragma once
// SettingSystems: the systems page. The language (index 0 Thai, index 1 English) and the button
// that opens the guide book (Node::Manual) over the panel.
#include "app/settings/base_setting_component.hpp"
#include "ui/widgets/toggle_single_value.hpp"
#include "engine/object.hpp"

namespace lv::engine {
class GameObject;
class Transform;
namespace ui {
class Button;
}
}  // namespace lv::engine

namespace Lumaville {

class SettingSystems final : public BaseSettingComponent {
 public:
  ToggleSingleValue languageToggles;
  lv::engine::Ref<lv::engine::ui::Button> guideBookButton;

  void Initialize() override;
  void InitLanguageToggle();
  void InitGuideButton();
  void LaguageValueChange(int index);
  static void OpenGuideBook();

  static lv::engine::GameObject* Build(SettingSystems& page, lv::engine::Transform* parent);
};

}  // namespace Lumaville
