#pragma once
// ShowStartingItem: the item list of character creation: the subtype tabs of the appearance or the
// costume kind, a grid of the parts creation offers ("Data/GameData/CreateCharacterData": costume,
// appearance and skin items, in file order, of the avatar's gender or of both), and the link to the
// try-on preview that shows each choice and records it in its AvatarEquipData. The skin tab has no
// grid: its colour palette opens at once. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "avatar/panel/avatar_color.hpp"
#include "avatar/panel/avatar_item_picker.hpp"
#include "avatar/preview/preview_avatar_data.hpp"
#include "protocol/item_enums.hpp"
#include "ui/items/base_show_item.hpp"

namespace Lumaville {
class ItemId;
}

namespace Lumaville::Avatar {
class PreviewAvatar;
}

namespace Lumaville::CreateCharacter {

class CreateCharacterGender;

class ShowStartingItem : public BaseShowItem {
 public:
  static constexpr float kMaxSubtypeButtonInsideMask = 5;
  static constexpr int kItemPerRow = 5;
  static constexpr float kItemSpaceHeight = 10;
  static constexpr float kItemButtonWidthSize = 188;

  ShowStartingItem() = default;

  // The offered items, one list each for costume, appearance and skin, in file order.
  std::map<ItemType, RawItemList> itemTypeToRawDataDict{
      {ItemType::costume, {}}, {ItemType::appearance, {}}, {ItemType::skin, {}}};
  AvatarItemPicker itemPicker;
  TypeMenu costumeUIData;
  TypeMenu appearanceUIData;
  // Told after a tap in the grid has changed the look (the screen lists the chosen parts).
  std::function<void()> onChosenPartsChanged;
  // The words in the grid's place on the skin tab, which offers its tones in the palette and no
  // grid; optional.
  lv::engine::Ref<lv::engine::ui::Text> skinHintText;

  void SetComponents(CreateCharacterGender* gender, Avatar::PreviewAvatar* preview, lv::engine::ui::Button* confirmButton,
                     std::function<void(bool)> onShowHideColorPanel);
  // The tab scroll, the offered items, the preview's settings, then the base's start.
  void Init() override;
  // The offered items read from the file; unknown ids and items of other types are skipped.
  void InitStartAvatarData();
  PreviewAvatarData GetPreviewAvatarData();
  // The costume tabs ("Data/Item/Category/CategoryUIData") and the appearance tabs
  // ("Data/Item/Category/AppearanceUIData"), avatar category both.
  void InitUIData();
  // The tabs of the kind (a female avatar has no mustache tab), the first one shown.
  void SetupType(ItemType type, Gender currentGender);
  void ShowItemBySubtype(const CategoryData& categoryData) override;
  void TryHidePreviewColor();
  void SetupOnSeletSkin(const CategoryData& categoryData);
  void ShowItems(const CategoryData& categoryData);
  void SetupAvatarColorOnChangeSubtype(const CategoryData& categoryData);
  // The items of the type's list of that subtype whose gender is both or the current one.
  RawItemList GetRawItemDataBySubtypeAndGender(ItemType type, ItemSubtype subtype) const;
  // The id chosen so far for the tab, parsed; false for an empty id.
  bool TryGetEquipItemId(const CategoryData& categoryData, ItemId& itemId) const;
  // The grid's select callback: an avatar item goes on the preview (costumes can be taken off again).
  void OnSelectItem(const UsableItemButtonDataPtr& data);
  void DeselectCurrentItem();
  // The colour panel's getter: (colour, offered item, tab) of the shown tab's choice, or none.
  AvatarColor::CurrentEquipItem GetCurrentEquipItemData() const;
  bool IsInitData() const { return isInitData_; }
  // The kind whose tabs SetupType made last; none before.
  std::optional<ItemType> ShownKind() const { return shownKind_; }
  // The gender whose items the tabs offer.
  Gender ShownGender() const { return currentGender_; }

  float MaxSubtypeButtonInsideMask() const override { return kMaxSubtypeButtonInsideMask; }
  int ItemPerRow() const override { return kItemPerRow; }
  float ItemSpaceHeight() const override { return kItemSpaceHeight; }
  float ItemButtonWidthSize() const override { return kItemButtonWidthSize; }

  void Dispose() override;

 private:
  AvatarColor* Palette() const;
  bool IsShown(const CategoryData& categoryData) const;

  CreateCharacterGender* createCharacterGender_ = nullptr;
  Avatar::PreviewAvatar* previewAvatar_ = nullptr;
  lv::engine::Ref<lv::engine::ui::Button> confirmButton_;
  std::function<void(bool)> onShowHideColorPanel_;
  Gender currentGender_ = Gender::male;
  std::optional<ItemType> shownKind_;
  bool hasShownTab_ = false;
  bool isInitData_ = false;
};

}  // namespace Lumaville::CreateCharacter
