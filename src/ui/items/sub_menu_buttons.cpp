/*
 * Gives sub-menu tabs their two looks, click actions, icons and badges. Select and Deselect pick a
 * look, and the virtual update methods swap the background sprite and tint the icon and label.
 * SubtypeMenuButton::Init prepares a pooled tab for one category record: the record is stored
 * first, because the icon load and the click listener both read it back from the button. Sprite
 * loads pass through LoadedSpriteName, so a failed load becomes an empty name instead of an
 * exception.
 */
#include "ui/items/sub_menu_buttons.hpp"

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "base/json/enum_names.hpp"
#include "content/sprite_loader.hpp"
#include "core/color_utils.hpp"
#include "core/pooling.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "localization/localization_system.hpp"

namespace Lumaville {

std::string LoadedSpriteName(const std::function<std::shared_ptr<const lv::services::content::Sprite>()>& load,
                             const std::string& what) {
  try {
    const SpriteLoader::Sprite sprite = load();
    // A load that gives no sprite without throwing also ends in an empty name, but logs nothing.
    return sprite ? sprite->name() : std::string();
  } catch (const std::exception& error) {
    lv::engine::Debug::LogWarning(what + " did not load: " + error.what());
    return {};
  }
}

namespace {
const lv::engine::Color kWhite{1, 1, 1, 1};

std::string SpriteAddress(const std::function<SpriteLoader::Sprite()>& load) {
  return LoadedSpriteName(load, "A menu button's picture");
}
}  // namespace

void BaseSubMenuButton::Start() {
  if (lv::engine::ui::Text* label = subtypeText.Get()) label->gameObject()->SetActive(false);
  // With the reference dropped, later calls that set the label's text or colour skip it.
  subtypeText = nullptr;
}

void BaseSubMenuButton::Select() {
  // The update methods use buttonImg without checking it, so this test has to stand before them,
  // here and in Deselect.
  if (buttonImg) UpdateActiveButton();
}

void BaseSubMenuButton::Deselect() {
  if (buttonImg) UpdateInactiveButton();
}

void BaseSubMenuButton::UpdateActiveButton() {
  buttonImg->SetSprite(SpriteAddress([] { return SpriteLoader::LoadUIIconAndMainSprite(ActiveBackground); }));
  // A tab without an icon stops here, so its label keeps its colour as well.
  if (!iconImg) return;
  lv::engine::Color color;
  // If the colour code cannot be read, the new background stays and the icon and label keep their
  // old colours.
  if (!ColorUtils::TryGetRGBColor(ActiveColorCode, color)) return;
  iconImg->SetColor(color);
  if (subtypeText) subtypeText->SetColor(color);
}

void BaseSubMenuButton::UpdateInactiveButton() {
  buttonImg->SetSprite(SpriteAddress([] { return SpriteLoader::LoadUIIconAndMainSprite(InactiveBackground); }));
  if (!iconImg) return;
  iconImg->SetColor(kWhite);
  if (subtypeText) subtypeText->SetColor(kWhite);
}

void BaseSubMenuButton::SetClickListener(std::function<void(const std::string&)> onClick) {
  if (!button) return;
  // Old listeners go first, so setting an action twice does not run two on one tap; an empty
  // onClick leaves the button with none.
  button->onClick.RemoveAllListeners();
  if (!onClick) return;
  const lv::engine::Ref<BaseSubMenuButton> self(this);
  button->onClick.AddListener([self, onClick = std::move(onClick)] {
    BaseSubMenuButton* b = self.Get();
    if (b == nullptr) return;
    // The sprite name is read at the tap, so an icon changed after this call is the one reported.
    onClick(b->iconImg ? b->iconImg->sprite() : std::string());
  });
}

void BaseSubMenuButton::SetIcon(const std::string& sprite) {
  if (iconImg) iconImg->SetSprite(sprite);
}

void BaseSubMenuButton::SetDataNoti(bool isNoti, std::vector<NotiCategory> categories) {
  if (!notiPoint) return;
  notiPoint->categories = isNoti ? std::move(categories) : std::vector<NotiCategory>{NotiCategory::none};
  bool shown = false;
  if (isNoti) {
    // One category with a notification is enough to light the badge: of two categories where just
    // the second has one, shown ends true. An empty list leaves it off even with isNoti set.
    for (NotiCategory c : notiPoint->categories) shown = shown || NotiPoint::HasNotification(c);
  }
  notiPoint->SetNotiStatus(shown);
}

void BaseSubMenuButton::SetDataNoti(bool isNoti, NotiCategory category) {
  SetDataNoti(isNoti, std::vector<NotiCategory>{category});
}

void BaseSubMenuButton::SetNotiStatus(bool isNoti) {
  if (notiPoint) notiPoint->SetNotiStatus(isNoti);
}

bool BaseSubMenuButton::IsNotiShown() const { return notiPoint && notiPoint->IsShown(); }

void BaseSubMenuButton::SetSubtypeText(const std::string& text) {
  if (subtypeText) subtypeText->SetText(text);
}

void BaseSubMenuButton::SetBgColor(lv::engine::Color color) {
  if (buttonImg) buttonImg->SetColor(color);
}

void BaseSubMenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  button = remap(button);
  buttonImg = remap(buttonImg);
  iconImg = remap(iconImg);
  notiPoint = remap(notiPoint);
  subtypeText = remap(subtypeText);
}

std::string SubtypeMenuButton::IconName(const ::Lumaville::CategoryData& data) {
  return "icon_" + lv::EnumToString(data.category) + "_" + lv::EnumToString(data.type) + "_" +
         lv::EnumToString(data.subtype);
}

void SubtypeMenuButton::Init(std::function<void(const ::Lumaville::CategoryData&)> onClick,
                             ::Lumaville::CategoryData data, bool isNoti) {
  categoryData = std::move(data);
  if (button) {
    button->onClick.RemoveAllListeners();
    if (onClick) {
      const lv::engine::Ref<SubtypeMenuButton> self(this);
      button->onClick.AddListener([self, onClick = std::move(onClick)] {
        // The record is taken from the button at the tap, not captured here, so the action
        // receives what the button holds at that moment.
        if (SubtypeMenuButton* b = self.Get()) onClick(b->categoryData);
      });
    }
  }
  SetIcon(SpriteAddress([this] {
    return SpriteLoader::LoadSpritesFromAtlasGroup(SpriteAtlasGroup::Subtype, IconName(categoryData),
                                                   SpriteLoader::LoadSpriteType::Panel);
  }));
  // A failed load has set an empty sprite name, which is how a missing icon is noticed here. The
  // image is switched off just when nameText can stand in for it.
  const bool hasIcon = iconImg && !iconImg->sprite().empty();
  if (iconImg && nameText) iconImg->SetEnabled(hasIcon);
  if (lv::engine::ui::Text* name = nameText.Get()) {
    name->gameObject()->SetActive(!hasIcon);
    if (!hasIcon) name->SetText(LocalizationSystem::GetText(lv::EnumToString(categoryData.subtype)));
  }
  // A reused button may still wear the active look of its last use, so it is put back to the
  // inactive one.
  Deselect();
  SetNotiStatus(isNoti);
  if (subtypeText) SetSubtypeText(LocalizationSystem::GetText(lv::EnumToString(categoryData.subtype)));
  gameObject()->SetActive(true);
}

void SubtypeMenuButton::RemapReferences(const lv::engine::ui::ReferenceRemap& remap) {
  BaseSubMenuButton::RemapReferences(remap);
  nameText = remap(nameText);
}

void SubtypeMenuButton::ReturnPool(const std::string& poolName) {
  // Without a Pooling instance the object stays where it is and just loses its icon.
  if (Pooling* pooling = Pooling::Instance()) pooling->ReturnObject(poolName, gameObject());
  SetIcon("");
}

}  // namespace Lumaville
