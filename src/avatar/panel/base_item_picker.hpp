#pragma once
// BaseItemPicker: the model of an item grid (wardrobe, bag, crafting, shops, emotes, ...): it takes
// master items or owned items, orders them by item id in the culture's order, turns each into the
// record of one grid button and keeps which item is selected. The picker input records fill it.
// Main thread.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/item/category_data.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "protocol/shared_enums.hpp"
#include "data/store_records.hpp"
#include "ui/items/usable_item_button.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {

using RawItemList = std::vector<std::shared_ptr<const RawItemData>>;
using ItemInstanceList = std::vector<std::shared_ptr<ItemInstance>>;
using ItemSelectCallback = std::function<void(const UsableItemButtonDataPtr&)>;

struct BaseItemPickerData {
  std::optional<::Lumaville::CategoryData> CategoryData;
  ItemSelectCallback OnItemSelect;
  bool IsUpdateSelect = true;
  bool IsUpdateNoti = true;
  std::string EquipItemId;
  std::string ShopId;
  std::vector<std::string> NotiItemIdList;
  NotiCategory notiCategory = NotiCategory::none;
  std::string currentSelectItemId;
  std::vector<AuctionRawData> auctionRawDatas;
};

struct RawItemDataPickerData : BaseItemPickerData {
  RawItemList RawItemlist;
};

struct ItemInstancePickerData : BaseItemPickerData {
  ::Lumaville::ItemInstanceList ItemInstanceList;
};

class BaseItemPicker {
 public:
  static constexpr const char* kDuplicateKeyError = "!!!Cannot add same key to dict: ";

  BaseItemPicker() = default;
  virtual ~BaseItemPicker() = default;
  BaseItemPicker(const BaseItemPicker&) = delete;
  BaseItemPicker& operator=(const BaseItemPicker&) = delete;

  RawItemList itemRawDataList;
  std::optional<ItemInstanceList> itemInstanceList;  // none while master items are shown
  std::vector<std::string> notiItemIdList;
  ItemSelectCallback onItemSelect;
  std::vector<UsableItemButtonDataPtr> usableItemDatas;
  std::optional<std::map<std::string, bool>> selectStatusDict;  // only while selection is tracked
  std::string shopId;
  ShopType shopType = ShopType::None;
  bool isUpdateSelect = true;
  bool isUpdateNoti = true;
  std::string currentEquipItemId;
  NotiCategory notiCategory = NotiCategory::none;
  std::vector<AuctionRawData> auctionRawDatas;

  const std::string& CurrentSelectItemId() const { return currentSelectItemId_; }
  const std::optional<CategoryData>& CurrentCategoryData() const { return currentCategoryData_; }

  // An empty list leaves the picker as it was. Master items: the owned list is dropped and the
  // items are kept in the culture's order of their ids (stable).
  virtual void SetPickerData(const RawItemDataPickerData& data);
  virtual void SetPickerData(const ItemInstancePickerData& data);
  // equipItemId and notiItemId are not used by this form.
  virtual void SetPickerData(const RawItemList& rawItemlist, std::optional<CategoryData> categoryData,
                             ItemSelectCallback select, bool updateSelect, const std::string& equipItemId,
                             const std::string& shop, const std::string& notiItemId);
  virtual void SetPickerData(const ItemInstanceList& instances, std::optional<CategoryData> categoryData,
                             ItemSelectCallback select, bool updateSelect, const std::string& equipItemId,
                             const std::string& shop);
  // The owned items in the order of their ids, and their master records in the same order (index
  // i of both lists is one item); an item without a master record is left out with a warning.
  virtual void UpdateItemInstanceData(const ItemInstanceList& instances);
  // Selection bookkeeping, run after the caller's select callback.
  virtual void OnSelectItem(const UsableItemButtonDataPtr& data);
  virtual void SetCurrentSelectItemId(const UsableItemButtonDataPtr& data);
  // The button records in display order; with selectFirst the first is selected and reported.
  virtual std::vector<UsableItemButtonDataPtr>& GetButtonData(bool selectFirst);
  // Adds the id unselected and gives it back; an id already present is logged and gives "".
  virtual std::string AddItemKeyToSelectStatusDictionary(const std::string& itemId);
  virtual UsableItemButtonDataPtr InitNodeData(const std::string& itemKey, const std::shared_ptr<const RawItemData>& raw,
                                               const std::optional<CategoryData>& categoryData,
                                               const ItemSelectCallback& select,
                                               const std::shared_ptr<ItemInstance>& instance);
  virtual void CheckSelectButton(const std::string& id, BaseUsableItemButton* button);
  // The shown buttons under the container whose item is that id are deselected.
  virtual void DeselectCurrentShowItem(const std::string& deselectedItemId, lv::engine::Transform* container);
  virtual std::string GetItemId(const UsableItemButtonDataPtr& data);

  // The button records in shop order: the empty item first, then New, Hot and Sale items, each
  // key true first and stable, so ids keep their order within equal keys.
  std::vector<UsableItemButtonDataPtr>& GetShopButtonDatas(bool selectFirst);
  // A new selection pass: selection cleared; without a callback the previous one stays.
  void SetData(std::optional<CategoryData> categoryData, ItemSelectCallback select, bool updateSelect,
               const std::string& shop);
  void ClearPickerData();
  void ClearNodes();
  void SetShopId(const std::string& shop);
  void DeselectData(const std::string& itemId);
  void RemoveSelectData(const std::string& itemId);
  // The empty item of a subtype: the five characters from index 3 are "00000".
  static bool IsEmptyId(const std::string& itemId);
  // The list in the culture's order of the ids, stable.
  static RawItemList SortedByItemId(const RawItemList& items);

 protected:
  void SetCurrentSelectItemIdText(std::string id) { currentSelectItemId_ = std::move(id); }

 private:
  void CopyFlags(const BaseItemPickerData& data);
  // The shop's items by id for one pass of GetButtonData (the first item of an id wins).
  void IndexShopItems();
  const ShopItemData* FindShopItem(const std::string& itemId) const;

  std::string currentSelectItemId_;
  std::optional<CategoryData> currentCategoryData_;
  std::unordered_map<std::string_view, const ShopItemData*> shopItemIndex_;
  bool shopItemsIndexed_ = false;
};

}  // namespace Lumaville
