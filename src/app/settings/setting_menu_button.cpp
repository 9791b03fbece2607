#include "app/settings/setting_menu_button.hpp"

#include <utility>

#include "content/in_game_color_const.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/ui_behaviour.hpp"
#include "localization/localized_text_ui.hpp"

namespace Lumaville {

using InGameColor::InGameColorConst;

void SettingMenuButton::Init(std::function<void(MenuButton*)> onClick, ::Lumaville::SettingPanelType type) {
  settingPanelType = type;
  gameObject()->SetActive(true);
  if (LocalizedTextUI* label = localizedText.Get()) {
    label->SetKey(SettingMenuKey(type));
    SetText(label->lastText());
  }
  SetClickListener(std::move(onClick));
  // A tab starts unselected, in the unselected colours; the panel selects its first page.
  Deselect();
}

void SettingMenuButton::Select() {
  isSelect = true;
  if (buttonImage) buttonImage->SetColor(InGameColorConst::Active());
  if (menuText) menuText->SetColor(InGameColorConst::InActive());
}

void SettingMenuButton::Deselect() {
  isSelect = false;
  if (buttonImage) buttonImage->SetColor(InGameColorConst::InActive());
  if (menuText) menuText->SetColor(InGameColorConst::Active());
}

void SettingMenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  MenuButton::RemapReferences(remap);
  localizedText = remap(localizedText);
}

}  // namespace Lumaville
