/*
 * Fills a category tab's parts and switches its look between selected and unselected. Init sets
 * the category, listener, label and badge and then activates the object, but leaves the selection
 * state alone. The text, badge, image and rectangle are each checked before use, so a tab lacking
 * one of them skips only that step.
 */
#include "ui/widgets/menu_button.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "content/in_game_color_const.hpp"
#include "engine/game_object.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

void MenuButton::Init(std::function<void(MenuButton*)> onClick, ItemCategory itemCategory, bool isNoti) {
  category = itemCategory;
  SetClickListener(std::move(onClick));
  SetText(LocalizationSystem::GetText(lv::EnumToString(itemCategory)));
  SetNoti(isNoti);
  Show();
}

void MenuButton::SetClickListener(std::function<void(MenuButton*)> onClick) {
  if (!onClick || !button) return;
  // The click listener keeps a Ref instead of the raw pointer and does nothing once Get returns
  // null.
  const lv::engine::Ref<MenuButton> self(this);
  button->onClick.AddListener([self, onClick = std::move(onClick)] {
    if (MenuButton* b = self.Get()) onClick(b);
  });
}

void MenuButton::StyleLabel(lv::engine::ui::Text& label) {
  label.SetColor(LabelColor);
  label.SetFontSize(LabelFontSize);
  label.SetFontStyle(lv::engine::ui::FontStyle::Bold);
}

void MenuButton::SetText(std::string text) {
  if (menuText) menuText->SetText(std::move(text));
}

void MenuButton::SetNoti(bool isNoti) {
  if (notiPoint) notiPoint->SetNotiStatus(isNoti);
}

void MenuButton::Select() {
  if (isSelect) return;
  isSelect = true;
  // Select multiplies and Deselect divides by the same factor: 100 by 50 becomes 110 by 55 and
  // then goes back. The isSelect guards keep the two paired.
  if (buttonRect) buttonRect->SetSizeDelta(buttonRect->sizeDelta() * SelectedSize);
  if (buttonImage) buttonImage->SetColor(lv::engine::Color{1, 1, 1, 1});
}

void MenuButton::Deselect() {
  if (!isSelect) return;
  isSelect = false;
  if (buttonImage) buttonImage->SetColor(InGameColor::InGameColorConst::Active());
  if (buttonRect) buttonRect->SetSizeDelta(buttonRect->sizeDelta() / SelectedSize);
}

void MenuButton::Show() { gameObject()->SetActive(true); }

void MenuButton::Hide() { gameObject()->SetActive(false); }

void MenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  buttonRect = remap(buttonRect);
  button = remap(button);
  buttonImage = remap(buttonImage);
  menuText = remap(menuText);
  notiPoint = remap(notiPoint);
}

}  // namespace Lumaville
