#pragma once
// The craft book: the half of the craft panel that lists every craftable item by category and
// subtype, known or not. A known recipe shows one line per resource (owned against needed) and,
// when every resource is available, the confirm button that fills the craft table with it and
// swaps back to the craft half; an unknown one shows the lock and no lines, and its cell the
// "craft_lock" overlay. Learned recipes not yet looked at carry red dots (CraftBookNotiPoint);
// those shown are saved as seen under the badge category craft when the book is closed with its
// close button (the craft badge is evaluated again then). The book is built at its first opening
// and only refreshed at later ones, so its dots stay until the craft panel is opened anew.
// Main thread.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/item/craft_data.hpp"
#include "engine/object.hpp"
#include "inventory/craft/base_craft_book_panel.hpp"
#include "ui/items/usable_item_button.hpp"

namespace lv::engine {
class GameObject;
class Transform;
}  // namespace lv::engine

namespace Lumaville::Craft::CraftBook {

// The book's red dots: learned recipes not yet seen, by category and subtype.
class CraftBookNotiPoint {
 public:
  using NotiMap = ItemMenuParts::NotiItems;
  using SubtypeItemIds = std::map<ItemSubtype, std::vector<std::string>>;

  NotiMap GenerateNotiPointData() const;
  // The known ids, each once, that are not in the seen list of the craft category.
  std::vector<std::string> GetNonSelectedCraftBookItemIds(const std::vector<std::string>& craftUnlockeds) const;
  // The item's category and subtype; false for an item missing from the master data.
  bool TryGetItemData(const std::string& itemId, ItemCategory& category, ItemSubtype& subtype) const;
  void AddNotiDatas(NotiMap& map, const std::string& itemId, ItemCategory category, ItemSubtype subtype) const;
  // Every list of `selected` joined in map order and saved as seen; `selected` is emptied.
  void SavePassNotiData(SubtypeItemIds& selected) const;
};

// A cell of the book: a known recipe plain, an unknown one under the "craft_lock" overlay.
class CraftBookItemButton : public lv::engine::Cloneable<CraftBookItemButton, BaseUsableItemButton> {
 public:
  void SetItemDetail() override;
};

}  // namespace Lumaville::Craft::CraftBook

namespace Lumaville {

extern template class BaseCraftBookPanel<CraftData, BaseItemPicker>;

class CraftBookPanel : public BaseCraftBookPanel<CraftData, BaseItemPicker> {
 public:
  using OnSelectCraftItem = std::function<void(const std::vector<BaseReward>&)>;
  // The room the book's popup leaves on each axis of the navigator's canvas.
  static constexpr float kPopupPadding = 30;

  // The craft panel's set-up: the confirm button runs onClose (the swap), then onSelectCraftItem
  // with the recipe's resources; the book's popup is fitted into the navigator's canvas.
  void Init(std::function<void()> onClose, OnSelectCraftItem onSelectCraftItem);
  void SetOnClose(std::function<void()> action) { onClose_ = std::move(action); }
  void OpenCraftBookPanel() { WhenOpen(); }
  void WhenOpen() override;
  // The shown subtype again, with what the player owns now.
  void RefreshShowItem();
  // Every craftable item, subtypes apart.
  void ShowItems();
  // The close button: the shown new ids saved as seen, then onClose.
  void OnCloseCraftBook();
  void OnSelectItem(const UsableItemButtonDataPtr& itemData) override;

  bool IsInitialized() const { return isInitialized_; }
  // A tap on the shown cell of that item; false when it is not shown.
  bool Tap(const std::string& itemId);
  // The book's widgets under root, the component added to it (the craft panel's template).
  static CraftBookPanel* Build(lv::engine::GameObject* root);

 private:
  std::function<void()> onClose_;
  OnSelectCraftItem onSelectCraftItem_;
  Craft::CraftBook::CraftBookNotiPoint craftBookNotiPoint_;
  bool isInitialized_ = false;
};

}  // namespace Lumaville
