#pragma once
// SettingMenuButton: a page button of the settings panel's menu. Its label is the localized
// "game_setting_{page}"; selected, its image takes the game's active colour and its label the
// inactive one, deselected the other way round; a label colour that would not read on its tab
// (contrast below 4.5) gives way to black or white. Main thread.
#include <functional>

#include "app/settings/setting_panel_type.hpp"
#include "engine/object.hpp"
#include "ui/widgets/menu_button.hpp"

namespace lv::engine::ui {
class ReferenceRemap;
}

namespace Lumaville {

class LocalizedTextUI;

class SettingMenuButton : public lv::engine::Cloneable<SettingMenuButton, MenuButton> {
 public:
  lv::engine::Ref<LocalizedTextUI> localizedText;

  ::Lumaville::SettingPanelType SettingPanelType() const { return settingPanelType; }

  // Keeps the page, shows the button, sets and refreshes the label's key and registers onClick
  // (which receives the button). The menu button's own Init stays callable beside it.
  using MenuButton::Init;
  void Init(std::function<void(MenuButton*)> onClick, ::Lumaville::SettingPanelType type);
  void Select() override;
  void Deselect() override;

  // Points the references into the template's hierarchy at the copy's own parts (a copy of a
  // template is made with the template's references).
  void RemapReferences(const lv::engine::ui::ReferenceRemap& remap) override;

 private:
  ::Lumaville::SettingPanelType settingPanelType = ::Lumaville::SettingPanelType::Unknown;
};

}  // namespace Lumaville
