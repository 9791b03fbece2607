/*
 * Turns a list of items into the records behind a grid of buttons and tracks the selection by item
 * id. A SetPickerData form sorts and stores the items and calls SetData, which drops the old
 * selection and installs the callback; GetButtonData or GetShopButtonDatas then builds the records
 * from that state. Owned items and their master records sit in two lists matched by index, so both
 * have to be replaced together. The records call back into the picker, so it must outlive their
 * use.
 */
#include "avatar/panel/base_item_picker.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "avatar/avatar_town.hpp"
#include "base/collation.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/transform.hpp"

namespace Lumaville {

namespace {

// The indexes of the ids in the culture's order, stable: each id is collated once.
std::vector<std::size_t> OrderOf(const std::vector<const std::string*>& ids) {
  // Position i of keys belongs to position i of ids, and the sort moves indexes instead of
  // strings, so a caller can apply one order to several parallel lists. If the ids C, A, B collate
  // as A, B, C, the result is 1, 2, 0.
  std::vector<std::string> keys;
  keys.reserve(ids.size());
  for (const std::string* id : ids) keys.push_back(lv::CultureSortKey(*id));
  std::vector<std::size_t> order(ids.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  return order;
}

}  // namespace

RawItemList BaseItemPicker::SortedByItemId(const RawItemList& items) {
  std::vector<const std::string*> ids;
  ids.reserve(items.size());
  // A null entry needs an id to point at while sorting; it stays in the result and GetButtonData
  // skips it. The string is static because ids holds addresses, not copies.
  static const std::string kNone;
  for (const auto& raw : items) ids.push_back(raw ? &raw->itemId : &kNone);
  RawItemList sorted;
  sorted.reserve(items.size());
  for (std::size_t i : OrderOf(ids)) sorted.push_back(items[i]);
  return sorted;
}

void BaseItemPicker::CopyFlags(const BaseItemPickerData& data) {
  isUpdateSelect = data.IsUpdateSelect;
  isUpdateNoti = data.IsUpdateNoti;
  notiItemIdList = data.NotiItemIdList;
  notiCategory = data.notiCategory;
}

void BaseItemPicker::SetPickerData(const RawItemDataPickerData& data) {
  if (data.RawItemlist.empty()) return;
  // Dropping the owned list keeps GetButtonData from attaching an instance of the previous items
  // to a master item at the same index.
  itemInstanceList.reset();
  itemRawDataList = SortedByItemId(data.RawItemlist);
  CopyFlags(data);
  auctionRawDatas = data.auctionRawDatas;
  SetData(data.CategoryData, data.OnItemSelect, data.IsUpdateSelect, data.ShopId);
}

void BaseItemPicker::SetPickerData(const ItemInstancePickerData& data) {
  if (data.ItemInstanceList.empty()) return;
  // Kept for the records built later: InitNodeData marks a record as equipped when its item id
  // equals this one.
  currentEquipItemId = data.EquipItemId;
  CopyFlags(data);
  SetData(data.CategoryData, data.OnItemSelect, data.IsUpdateSelect, data.ShopId);
  UpdateItemInstanceData(data.ItemInstanceList);
}

// Notification flags and auction data are not part of this form, so the values of an earlier call
// stay in force.
void BaseItemPicker::SetPickerData(const RawItemList& rawItemlist, std::optional<CategoryData> categoryData,
                                   ItemSelectCallback select, bool updateSelect, const std::string&,
                                   const std::string& shop, const std::string&) {
  if (rawItemlist.empty()) return;
  itemInstanceList.reset();
  itemRawDataList = SortedByItemId(rawItemlist);
  isUpdateSelect = updateSelect;
  SetData(std::move(categoryData), std::move(select), updateSelect, shop);
}

void BaseItemPicker::SetPickerData(const ItemInstanceList& instances, std::optional<CategoryData> categoryData,
                                   ItemSelectCallback select, bool updateSelect, const std::string& equipItemId,
                                   const std::string& shop) {
  if (instances.empty()) return;
  currentEquipItemId = equipItemId;
  UpdateItemInstanceData(instances);
  isUpdateSelect = updateSelect;
  SetData(std::move(categoryData), std::move(select), updateSelect, shop);
}

// Filters first and sorts once, then applies the same order to the instances and their master
// records, which is what keeps index i of both lists on one item. The members are replaced at the
// very end, so the argument is no longer read by then.
void BaseItemPicker::UpdateItemInstanceData(const ItemInstanceList& instances) {
  ItemInstanceList known;
  known.reserve(instances.size());
  for (const auto& instance : instances) {
    if (instance && instance->RawItemData()) {
      known.push_back(instance);
    } else {
      lv::engine::Debug::LogWarning("Item picker: no master record for the owned item " +
                                    (instance ? instance->ItemId : std::string("(none)")));
    }
  }
  std::vector<const std::string*> ids;
  ids.reserve(known.size());
  for (const auto& instance : known) ids.push_back(&instance->ItemId);
  ItemInstanceList sorted;
  RawItemList raws;
  sorted.reserve(known.size());
  raws.reserve(known.size());
  for (std::size_t i : OrderOf(ids)) {
    sorted.push_back(known[i]);
    raws.push_back(known[i]->RawItemData());
  }
  itemInstanceList = std::move(sorted);
  itemRawDataList = std::move(raws);
}

// The old selection goes first, because its ids belong to the previous items. Tracking starts only
// when there is a callback and updateSelect is set; otherwise selectStatusDict stays empty and the
// selection methods that depend on it do nothing.
void BaseItemPicker::SetData(std::optional<CategoryData> categoryData, ItemSelectCallback select, bool updateSelect,
                             const std::string& shop) {
  ClearNodes();
  currentCategoryData_ = std::move(categoryData);
  SetShopId(shop);
  if (!select) return;
  if (!updateSelect) {
    onItemSelect = std::move(select);
    return;
  }
  selectStatusDict.emplace();
  // The caller runs before OnSelectItem, so on an ordinary press it can still read the previous
  // choice from CurrentSelectItemId.
  onItemSelect = [this, caller = std::move(select)](const UsableItemButtonDataPtr& data) {
    caller(data);
    OnSelectItem(data);
  };
}

void BaseItemPicker::ClearPickerData() {
  itemInstanceList.reset();
  itemRawDataList.clear();
}

void BaseItemPicker::ClearNodes() {
  currentSelectItemId_.clear();
  selectStatusDict.reset();
}

void BaseItemPicker::SetShopId(const std::string& shop) {
  // The type is looked up again only when the id changes; a picker that never had a shop keeps
  // ShopType::None.
  if (shop == shopId) return;
  shopId = shop;
  shopType = ShopDataContainer::GetShopType(shopId);
}

// Rebuilds usableItemDatas in place and returns a reference to it, so the next call overwrites
// what an earlier caller still holds by reference.
std::vector<UsableItemButtonDataPtr>& BaseItemPicker::GetButtonData(bool selectFirst) {
  usableItemDatas.clear();
  if (itemRawDataList.empty()) return usableItemDatas;
  usableItemDatas.reserve(itemRawDataList.size());
  // One index for the whole pass spares InitNodeData a database search for each item; it is
  // dropped after the loop because it points into the shop's own data.
  IndexShopItems();
  for (std::size_t i = 0; i < itemRawDataList.size(); ++i) {
    const auto& raw = itemRawDataList[i];
    if (!raw) continue;
    // An id that is already present gets no key of its own, but its record is still built below.
    const std::string key = selectStatusDict ? AddItemKeyToSelectStatusDictionary(raw->itemId) : std::string();
    std::shared_ptr<ItemInstance> instance;
    // The index i counts skipped null entries too, so it still matches the owned list.
    if (itemInstanceList && i < itemInstanceList->size()) instance = (*itemInstanceList)[i];
    if (selectStatusDict) {
      auto it = selectStatusDict->find(key);
      if (it != selectStatusDict->end()) it->second = !currentSelectItemId_.empty() && currentSelectItemId_ == key;
    }
    usableItemDatas.push_back(InitNodeData(key, raw, currentCategoryData_, onItemSelect, instance));
  }
  shopItemIndex_.clear();
  shopItemsIndexed_ = false;
  if (selectFirst && !usableItemDatas.empty()) {
    // The id is set before the callback, so with tracking on OnSelectItem finds it current, raises
    // its flag and stops there.
    SetCurrentSelectItemId(usableItemDatas.front());
    if (onItemSelect) onItemSelect(usableItemDatas.front());
  }
  return usableItemDatas;
}

std::vector<UsableItemButtonDataPtr>& BaseItemPicker::GetShopButtonDatas(bool selectFirst) {
  // Nothing is selected yet, since the first record in id order need not be the first after
  // ranking.
  GetButtonData(false);
  struct Rank {
    bool empty, isNew, hot, sale;
  };
  std::vector<std::pair<Rank, UsableItemButtonDataPtr>> ranked;
  ranked.reserve(usableItemDatas.size());
  for (auto& data : usableItemDatas) {
    // A record without shop tags ranks as having none of them, behind the tagged ones.
    const ShopTagData tags = data->ShopTagData.value_or(ShopTagData{});
    ranked.push_back({Rank{IsEmptyId(data->ItemId), tags.new_, tags.hot, tags.sale}, std::move(data)});
  }
  // The first differing key decides: an item that is only New comes before one that is both Hot
  // and Sale, and New with Hot comes before New with Sale. Equal ranks compare false, as a stable
  // sort requires.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    const Rank& x = a.first;
    const Rank& y = b.first;
    if (x.empty != y.empty) return x.empty;
    if (x.isNew != y.isNew) return x.isNew;
    if (x.hot != y.hot) return x.hot;
    if (x.sale != y.sale) return x.sale;
    return false;
  });
  // Moving the pointers out left the vector at its old size, so each slot is simply filled again.
  for (std::size_t i = 0; i < ranked.size(); ++i) usableItemDatas[i] = std::move(ranked[i].second);
  if (selectFirst && !usableItemDatas.empty() && onItemSelect) onItemSelect(usableItemDatas.front());
  return usableItemDatas;
}

// Raises the flag before comparing with the current id, because GetButtonData may have made that
// id current without raising it. Going from A to B sets B true, A false and B current.
void BaseItemPicker::OnSelectItem(const UsableItemButtonDataPtr& data) {
  if (!selectStatusDict || !data) return;
  const std::string id = GetItemId(data);
  (*selectStatusDict)[id] = true;
  if (id == currentSelectItemId_) return;
  if (!currentSelectItemId_.empty()) (*selectStatusDict)[currentSelectItemId_] = false;
  SetCurrentSelectItemId(data);
}

void BaseItemPicker::SetCurrentSelectItemId(const UsableItemButtonDataPtr& data) {
  currentSelectItemId_ = data ? GetItemId(data) : std::string();
}

std::string BaseItemPicker::GetItemId(const UsableItemButtonDataPtr& data) { return data ? data->ItemId : std::string(); }

std::string BaseItemPicker::AddItemKeyToSelectStatusDictionary(const std::string& itemId) {
  if (!selectStatusDict) return {};
  // emplace leaves an existing entry untouched, so a repeated id cannot reset a flag that is
  // already set.
  if (!selectStatusDict->emplace(itemId, false).second) {
    lv::engine::Debug::LogError(std::string(kDuplicateKeyError) + itemId + ". Please check with database.");
    return {};
  }
  return itemId;
}

UsableItemButtonDataPtr BaseItemPicker::InitNodeData(const std::string&, const std::shared_ptr<const RawItemData>& raw,
                                                     const std::optional<CategoryData>& categoryData,
                                                     const ItemSelectCallback& select,
                                                     const std::shared_ptr<ItemInstance>& instance) {
  const std::string& itemId = raw->itemId;
  std::optional<CategoryData> category = categoryData;
  // The picker's category applies to every record when it is set; without one, as in a mixed list,
  // it is derived from the item id, which needs at least three characters for that.
  if (!category && itemId.size() >= 3) {
    category = AvatarTown::Database().ItemDataContainer().GetCategoryDataFromItemId(itemId);
  }
  std::optional<ShopItemData> shopItem;
  if (!shopId.empty()) {
    if (const ShopItemData* found = FindShopItem(itemId)) shopItem = *found;
  }
  // Read in its own statement because the next line moves shopItem away, and the order in which
  // arguments are evaluated is not fixed.
  std::string condition = shopItem ? shopItem->conditionItemId : std::string();
  auto data = std::make_shared<UsableItemButtonData>(std::move(shopItem), std::move(condition), false, shopId, shopType);
  data->ItemId = itemId;
  data->ItemInstance = instance;
  data->RawItemData = raw;
  data->CategoryData = std::move(category);
  data->OnSelect = select;
  data->OnCheckSelect = [this](const std::string& id, BaseUsableItemButton* button) { CheckSelectButton(id, button); };
  data->IsEquip = itemId == currentEquipItemId;
  data->IsUpdateSelectGrahic = isUpdateSelect;
  data->IsNoti = std::find(notiItemIdList.begin(), notiItemIdList.end(), itemId) != notiItemIdList.end();
  data->NotiCategory = static_cast<std::int32_t>(notiCategory);
  data->IsUpdateNoti = isUpdateNoti;
  return data;
}

// The flag is raised only after the index is filled. With no shop found, or a shop without an item
// list, FindShopItem keeps asking the database.
void BaseItemPicker::IndexShopItems() {
  shopItemIndex_.clear();
  shopItemsIndexed_ = false;
  if (shopId.empty()) return;
  const ShopData* shop = AvatarTown::Database().ShopDataContainer().FindShop(shopId);
  if (shop == nullptr || !shop->items) return;
  shopItemIndex_.reserve(shop->items->size());
  // The keys are views of the item ids inside the shop data and the values are pointers to its
  // items, so that data must not change during the pass.
  for (const ShopItemData& item : *shop->items) shopItemIndex_.emplace(item.itemId, &item);
  shopItemsIndexed_ = true;
}

const ShopItemData* BaseItemPicker::FindShopItem(const std::string& itemId) const {
  if (!shopItemsIndexed_) return AvatarTown::Database().ShopDataContainer().GetShopItemData(shopId, itemId);
  auto it = shopItemIndex_.find(itemId);
  return it == shopItemIndex_.end() ? nullptr : it->second;
}

// Buttons reach this through OnCheckSelect to take over the stored flag; an id that is not tracked
// leaves the button as it is.
void BaseItemPicker::CheckSelectButton(const std::string& id, BaseUsableItemButton* button) {
  if (!selectStatusDict || button == nullptr) return;
  auto it = selectStatusDict->find(id);
  if (it == selectStatusDict->end()) return;
  button->SetSelected(it->second);
  button->UpdateSelect(it->second);
}

void BaseItemPicker::DeselectCurrentShowItem(const std::string& deselectedItemId, lv::engine::Transform* container) {
  if (container == nullptr) return;
  for (BaseUsableItemButton* button : container->gameObject()->GetComponentsInChildren<BaseUsableItemButton>()) {
    const auto& data = button->ItemButtonData();
    // Buttons are matched by their record's item id, so several buttons showing the same item are
    // all deselected.
    if (!data || data->ItemId != deselectedItemId || !selectStatusDict) continue;
    (*selectStatusDict)[deselectedItemId] = false;
    button->DeSelect();
  }
}

// Changes the stored flag alone; a visible button follows when it next checks. Using find avoids
// adding an entry for an unknown id.
void BaseItemPicker::DeselectData(const std::string& itemId) {
  if (!selectStatusDict) return;
  auto it = selectStatusDict->find(itemId);
  if (it != selectStatusDict->end()) it->second = false;
}

void BaseItemPicker::RemoveSelectData(const std::string& itemId) {
  if (selectStatusDict) selectStatusDict->erase(itemId);
}

// Eight characters are needed to hold indexes 3 to 7: "10100000" is an empty item, "10100001" is
// not.
bool BaseItemPicker::IsEmptyId(const std::string& itemId) { return itemId.size() >= 8 && itemId.compare(3, 5, "00000") == 0; }

}  // namespace Lumaville
