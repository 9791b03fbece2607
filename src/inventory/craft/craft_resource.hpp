#pragma once
// The craft panel's material list (CraftResource): the bag's materials of tier 3 and up whose
// category may be traded, as working copies of the bag's entries, so that laying a unit on the
// table takes it off the list and taking it back returns it, while the bag itself only changes
// through the world's answer to a craft. The list is an item list node embedded in the panel: its
// category tab (one, the materials), its pooled subtype tabs and its recycling grid of
// CraftResourceButton cells, ordered by CraftItemPicker (favourites, then a fixed group of
// materials, then by item id). A held cell lifts the floating copy, which follows the pointer until
// it is let go (over a table slot: a drop there). Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/panel/base_item_picker.hpp"
#include "data/item/category_data.hpp"
#include "engine/object.hpp"
#include "engine/ui/event_system.hpp"
#include "inventory/craft/craft_resource_button.hpp"
#include "ui/items/show_item_node.hpp"

namespace Lumaville {

class ButtonDragDrop;

// The material list's picker: the cells' records in the list's order.
class CraftItemPicker : public BaseItemPicker {
 public:
  using OnSelectCraftItem = std::function<void(const CraftItemButtonData&)>;

  // Listed before all others, in this order: mat00376__ to mat00392__ and mat00402__ to mat00408__.
  static const std::vector<std::string>& setToFirstItem();

  // The list's order: favourites first; then the first-items group before the other ids; then by
  // item id in the culture's text order (which is also the group's own order). A missing entry
  // sorts after a present one; two missing entries are equal.
  class CraftResourceComparer {
   public:
    // Below 0: x first; above 0: y first; 0: equal.
    int Compare(const std::shared_ptr<ItemInstance>& x, const std::shared_ptr<ItemInstance>& y) const;
    bool operator()(const std::shared_ptr<ItemInstance>& x, const std::shared_ptr<ItemInstance>& y) const {
      return Compare(x, y) < 0;
    }

   private:
    const std::vector<std::string>& _specificItems = setToFirstItem();
  };

  // The cells' callbacks (the item tiles' callback of the base picker is not used here).
  OnSelectCraftItem onItemSelect;
  CraftItemButtonData::DragItem onDragItem;
  std::function<void()> onEndDragCard;
  // The reused list of the cells' records.
  std::vector<CraftItemButtonData> usableItemDatas;

  using BaseItemPicker::SetPickerData;
  // The picker's selection is cleared; an empty list ends there. Otherwise the entries are sorted
  // and kept, with the equipped id, the callback and the category.
  void SetPickerData(const ItemInstanceList& list, std::optional<CategoryData> categoryData, OnSelectCraftItem select,
                     const std::string& equipItemId);
  // The entries sorted with CraftResourceComparer and kept, with their master records in the same
  // order (an entry without one is left out with a warning).
  void UpdateItemInstanceData(const ItemInstanceList& instances) override;
  using BaseItemPicker::GetButtonData;
  // One record per kept entry, in order.
  std::vector<CraftItemButtonData>& GetButtonData();
  void SetDragCallBack(CraftItemButtonData::DragItem drag, std::function<void()> endDrag);

 private:
  using BaseItemPicker::InitNodeData;
  CraftItemButtonData InitNodeData(const std::shared_ptr<const RawItemData>& raw, const std::shared_ptr<ItemInstance>& instance) const;
};

class CraftResource : public ShowItemNode {
 public:
  // The lowest master tier listed.
  static constexpr std::int32_t CraftItemTier = 3;
  // The grid's cells: CellSize square, CellsPerRow to a row.
  static constexpr float CellSize = 120;
  static constexpr int CellsPerRow = 4;

  // The working copies by category (only the materials).
  std::map<ItemCategory, ItemInstanceList> itemDictionaryDict;
  // The working copies whose last unit is on the table, by item id.
  std::map<std::string, std::shared_ptr<ItemInstance>> tmpItemInstance;
  std::unique_ptr<CraftItemPicker> itemPicker = std::make_unique<CraftItemPicker>();
  lv::engine::Ref<ButtonDragDrop> floatingCraftItem;             // optional: the lifted copy
  lv::engine::Ref<CraftResourceButton> craftResourceButton;      // the cell shown inside it
  std::vector<lv::engine::Ref<CraftMenuButton>> craftMenuButtons;  // laid out in the panel

  // Builds the list: the node opened silently, the materials read, the drag wired, the tabs made and
  // the first category's first subtype shown.
  void Init(std::function<void(const CraftItemButtonData&)> onSelectCraftResourceItem,
            std::function<void(std::optional<std::string>)> updateDragItem);
  void WhenOpenSilent() override;
  // The i-th laid-out tab shows the i-th category of the working copies; tabs beyond them hide.
  void CreateMenuButton() override;
  void ShowSubtypeMenuByMenuButton(MenuButton* menuButton) override;

  // The shown subtype again from the working copies (re-sorted, the visible cells refreshed).
  void RefreshItemScroll();
  void RefreshItemScrollBySubtype(ItemSubtype subtype);
  // The parked copies forgotten, the materials read again from the bag, and the list shown.
  void GetDataAndRefreshScroll();
  // One unit off the list (a copy whose last unit goes is parked), then the list refreshed.
  void RemoveResource(const CategoryData& categoryData, const std::string& itemId);
  // One unit back (a parked copy comes back at the end), then the shown subtype refreshed when it is
  // the item's.
  void ReturnResource(const CategoryData& categoryData, const std::string& itemId);
  // One unit back without a refresh.
  void AddItemToDict(ItemCategory category, const std::string& itemId);
  void ShowItemBySubtype(const CategoryData& categoryData);
  // The listed entries of the subtype, in the list's order; an entry without units whose rent has no
  // end or has ended leaves the working list on the way.
  ItemInstanceList GetItemDictionaryBySubtype(ItemInstanceList& list, ItemSubtype subtype) const;
  // A held cell lifts the floating copy at the pointer and hands it the ongoing drag; the drag's
  // end reports no item and hides the copy.
  void OnDragItem(const std::string& itemId, lv::engine::ui::PointerEventData& eventData);
  void OnEndDragItem();

  bool IsFloatingShown() const;
  // The shown cell of the material, or none.
  CraftResourceButton* Cell(const std::string& itemId) const;
  // The working copy of the material, or none.
  const ItemInstance* Find(const std::string& itemId) const;
  // The records of the shown subtype, in the grid's order.
  const std::vector<CraftItemButtonData>& ShownItems() const { return itemPicker->usableItemDatas; }
  // Taps the listed material's cell, as the player does; false when it is not listed.
  bool Tap(const std::string& itemId);

  // The list's widgets on root (its category tab, subtype column and grid of material cells), the
  // component added to it; the floating copy is the panel's.
  static CraftResource* Build(lv::engine::GameObject* root);

 private:
  void GetMaterialData();
  void ClearShown();

  std::function<void(const CraftItemButtonData&)> onSelectCraftResourceItem_;
  std::function<void(std::optional<std::string>)> updateDragItem_;
};

}  // namespace Lumaville
