#pragma once
// ShowItemShop: the item list of the item shop. Over the shop screen's category tabs, subtype
// column and grid it shows the shop data's tree (BaseShopUIAndItemData), the items of a subtype
// through the item picker of the shop kind (the empty item first, then New, Hot and Sale), the
// selected item's name, price (the player's discount applied) and owned count, and hands every
// selection to the shop panel. In the avatar category of a shop that tries parts on, a tap tries
// the item on and a second tap takes it off; the appearance shops try a part on in a colour (one
// it names, else the colour of the part of that subtype worn now, else its palette's first), and
// the palette below the grid recolours the part of the shown subtype. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/item/category_data.hpp"
#include "engine/object.hpp"
#include "engine/ui/widgets_fwd.hpp"
#include "protocol/shared_enums.hpp"
#include "ui/items/usable_item_button.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville {

namespace Avatar {
class PreviewAvatar;
}  // namespace Avatar

class BaseItemPicker;
class BaseShopUIAndItemData;
class ColorPaletteButton;
class ShowItemNode;
class ShowOwnCount;
class ShopItemInfo;

class ShowItemShop {
 public:
  using ItemAction = std::function<void(const UsableItemButtonDataPtr&)>;
  using Tried = std::map<ItemSubtype, std::string>;

  // The info block beside the grid: the shop screen's ShopItemInfo when it has one (these three
  // are then its widgets), else these alone.
  lv::engine::Ref<lv::engine::ui::Text> itemNameText;
  lv::engine::Ref<lv::engine::ui::Text> priceText;
  lv::engine::Ref<ShowOwnCount> showOwnCount;
  lv::engine::Ref<lv::engine::ui::Text> auctionRemainText;  // the auction's stock left
  // The colour palette of the appearance shops: one swatch button per colour of the tried part.
  lv::engine::Ref<lv::engine::GameObject> paletteObject;

  ShowItemShop();
  ~ShowItemShop();
  ShowItemShop(const ShowItemShop&) = delete;
  ShowItemShop& operator=(const ShowItemShop&) = delete;

  // The screen whose tabs, subtype column and grid this list fills.
  void SetHost(ShowItemNode* host) { host_ = host; }
  // The screen's item information block (built by its template); null: the texts above alone.
  void SetInfo(ShopItemInfo* info);
  ShopItemInfo* Info() const { return shopInfo_; }
  // The shop data, the selection actions and the try-on settings; makes the picker of the kind.
  void SetComponentAndAction(BaseShopUIAndItemData* shopData, ItemAction onSelectItem, ItemAction onDeSelectItem,
                             bool isUpdateSelectGraphic, bool isEquipAvatarPart);
  // The shop screen's try-on figure, which shows every part tried on and taken off (null: none).
  void SetPreviewAvatar(Avatar::PreviewAvatar* preview) { previewAvatar_ = preview; }
  Avatar::PreviewAvatar* PreviewAvatar() const { return previewAvatar_; }
  // The tabs of the tree; the first category to appear among the shop's rows opens.
  void Initialize();
  // Lets go of the data, the picker and the tries; the objects are not touched.
  void Dispose();

  // The grid of a subtype; with refresh the cells are updated in place.
  void ShowItemBySubtype(const CategoryData& categoryData, bool isRefresh);
  void RefreshShowItemByCurrentCategoryData();
  void OnSelectItem(const UsableItemButtonDataPtr& data);
  const CategoryData& CurrentCategoryData() const;

  const std::vector<UsableItemButtonDataPtr>& ShownItems() const;
  const std::string& SelectedItemId() const { return selectedItemId_; }
  BaseItemPicker* ItemPicker() const { return itemPicker_.get(); }
  // The grid's content, where the item cells stand (null without a grid).
  lv::engine::Transform* ContentTransform() const;
  // The owned count of the selected item afresh.
  void RefreshOwnCount();

  // The parts tried on by subtype.
  const Tried& TriedItems() const { return tried_; }
  // The tries forgotten and the palette emptied.
  void ClearTries();
  // The palette's colours of a part (its subtype's entries, in order; none for a part without
  // colours) and the tried part of a subtype recoloured (false without a try of it or for a colour
  // its palette lacks).
  static std::vector<std::string> PaletteOf(const std::string& itemId, ItemSubtype subtype);
  bool SetTriedColor(ItemSubtype subtype, const std::string& colorCode);
  // The colours the palette offers now (the tried part of the shown subtype), in order.
  const std::vector<std::string>& ShownPalette() const { return shownPalette_; }
  // The palette's swatches, in the palette's order.
  const std::vector<lv::engine::Ref<ColorPaletteButton>>& Swatches() const { return swatches_; }

  // The info block and the palette under `at`.
  void BuildInfo(lv::engine::Transform* at);

 private:
  void ShowItemInfo(const UsableItemButtonData& data);
  void ClearItemInfo();
  void LoadGrid(bool regenerateCells);
  std::string ColouredLook(const std::string& itemId, ItemSubtype subtype) const;
  void RefreshPalette();

  ShowItemNode* host_ = nullptr;
  Avatar::PreviewAvatar* previewAvatar_ = nullptr;
  ShopItemInfo* shopInfo_ = nullptr;
  BaseShopUIAndItemData* shopData_ = nullptr;
  ShopType shopType_ = ShopType::None;
  std::unique_ptr<BaseItemPicker> itemPicker_;
  ItemAction onSelectItem_;
  ItemAction onDeSelectItem_;
  bool isUpdateSelectGraphic_ = true;
  bool isEquipAvatarPart_ = true;
  std::string selectedItemId_;
  Tried tried_;
  std::vector<std::string> shownPalette_;
  std::vector<lv::engine::Ref<ColorPaletteButton>> swatches_;
  std::vector<UsableItemButtonDataPtr> noItems_;
};

}  // namespace Lumaville
