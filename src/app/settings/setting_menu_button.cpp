#include "app/settings/setting_menu_button.hpp"

#include <utility>

#include "content/in_game_color_const.hpp"
#include "core/color_utils.hpp"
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

namespace {

// A label must read on its tab: the named colour when it does, black or white when it does not.
constexpr float kLabelContrast = 4.5f;

void Paint(MenuButton& button, lv::engine::Color tab, lv::engine::Color label) {
  if (button.buttonImage) button.buttonImage->SetColor(tab);
  if (button.menuText) button.menuText->SetColor(ColorUtils::ReadableInk(label, tab, kLabelContrast));
}

}  // namespace

void SettingMenuButton::Select() {
  isSelect = true;
  Paint(*this, InGameColorConst::Active(), InGameColorConst::InActive());
}

void SettingMenuButton::Deselect() {
  isSelect = false;
  Paint(*this, InGameColorConst::InActive(), InGameColorConst::Active());
}

void SettingMenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  MenuButton::RemapReferences(remap);
  localizedText = remap(localizedText);
}

}  // namespace Lumaville
