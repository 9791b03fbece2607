#pragma once
// BaseAvatarPanel: the base of the wardrobe screens: an item panel with subtype tabs, an item grid
// driven by an AvatarItemPicker and a panel avatar that shows every choice at once; it keeps the
// equipment being edited per item type and subtype. A subclass fills uiData and
// itemDictionaryDict, calls InitAvatarAsync and InitEquipData and shows a category. Main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "avatar/panel/avatar_item_picker.hpp"
#include "base/json/ordered_map.hpp"
#include "data/records/avatar_data.hpp"
#include "engine/math.hpp"
#include "engine/tasks.hpp"
#include "engine/ui/button.hpp"
#include "ui/items/show_item_node.hpp"

namespace Orvenic::Hollowmere::Avatar {
class AvatarUiManager;
}

namespace Lumaville {

class BaseAvatarPanel : public ShowItemNode {
 public:
  using SubtypeItems = lv::OrderedMap<ItemSubtype, std::string>;

  static constexpr float ZoomScale = 2;
  static constexpr float NormalY = -345;
  static constexpr float ZoomY = -700;

  BaseAvatarPanel();
  BaseAvatarPanel(const BaseAvatarPanel&) = delete;
  BaseAvatarPanel& operator=(const BaseAvatarPanel&) = delete;
  ~BaseAvatarPanel() override;

  lv::engine::Vector3 StartAvatarScale{-1, 1, 1};  // the avatar is mirrored in the panel
  std::unique_ptr<AvatarItemPicker> itemPicker;
  SubtypeItems newEquipItemDict;  // shop items being tried on, one per subtype
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<::Orvenic::Hollowmere::Avatar::AvatarUiManager> avatarUiManager;
  lv::engine::Ref<lv::engine::ui::Button> rotateLButton;
  lv::engine::Ref<lv::engine::ui::Button> rotateRButton;
  std::map<ItemType, ItemInstanceList> itemDictionaryDict;  // the items offered per panel type
  lv::OrderedMap<ItemType, SubtypeItems> equipItemByCategoryDataDict;
  std::optional<AvatarData> startAvatarData;  // the local player's record unless the subclass sets one
  bool isUpdateData = false;  // the next ShowItemBySubtype rebuilds the category already shown

  void WhenOpen() override;
  void WhenClose() override;
  void InitButton();
  lv::engine::Task<void> InitAvatarAsync();
  void InitEquipData(bool initEquipData);
  void CopySaveEquipSkin();
  void InitSubtypeButton(ItemCategory category, ItemType panelType, const std::string& shopId);
  virtual void ShowSubtypeItemByType(ItemType type, const std::string& shopId);
  virtual void ShowItemBySubtype(const CategoryData& categoryData, ItemType type, const std::string& shopId);
  // The master records of the instances of the subtype, in list order, without the other
  // gender's items (a developer account sees every gender).
  RawItemList GetRawItemDataListBySubtypeAndCurrentGender(const ItemInstanceList& instances, ItemSubtype subtype) const;
  void UpdateAvatarTransform();
  void EquipItem(const UsableItemButtonDataPtr& data);
  virtual void EquipItemByItemId(const std::string& itemId, const CategoryData& categoryData, bool isShop);
  virtual void UpdateData(const CategoryData& categoryData, const std::string& id);

 protected:
  // The avatar's part of the slot becomes id, under the alpha overlay (not awaited).
  void SwapPart(const std::string& id, const CategoryData& categoryData);

 private:
  const CategoryData* shownCategory_ = nullptr;  // compared by identity only
};

}  // namespace Lumaville
