/*
 * Feeds the bag grid from one of two sources: item instances when an instance list is set,
 * otherwise the raw master items. SetPickerData only stores the instances; sorting and matching
 * them to master records waits until GetButtonData, which then hands over to the base class for
 * the button records. SwitchCurrentSort changes just the stored order, so the grid follows at the
 * next GetButtonData or RefreshData call.
 */
#include "avatar/panel/bag_item_picker.hpp"

#include <algorithm>

#include "base/collation.hpp"
#include "data/item/raw_item_data.hpp"

namespace Lumaville {

std::string_view SortItemByName(SortItemBy sort) {
  switch (sort) {
    case SortItemBy::name:
      return "name";
    case SortItemBy::tier:
      return "tier";
    case SortItemBy::price:
      return "price";
  }
  return "";
}

// Keys are tried in turn: missing id, favourite, missing master record, then the chosen sort. A
// favourite with a sell amount of 50 therefore comes before a non-favourite with 10 even when
// sorting by price.
bool ItemInstanceFavoriteAndSortComparer::operator()(const std::shared_ptr<ItemInstance>& a,
                                                     const std::shared_ptr<ItemInstance>& b) const {
  const bool aEmpty = !a || a->ItemId.empty();
  const bool bEmpty = !b || b->ItemId.empty();
  if (aEmpty != bEmpty) return aEmpty;
  // Two empty entries compare as equal. Returning true here would put each before the other and
  // break the strict ordering std::stable_sort requires.
  if (aEmpty) return false;
  if (a->isFavorite != b->isFavorite) return a->isFavorite;
  const std::shared_ptr<const RawItemData> rawA = a->RawItemData();
  const std::shared_ptr<const RawItemData> rawB = b->RawItemData();
  if (!rawA || !rawB) return rawA == nullptr && rawB != nullptr;
  switch (sortBy) {
    case SortItemBy::name:
      return rawA->masterItem.name < rawB->masterItem.name;
    case SortItemBy::tier:
      return rawA->masterItem.tier < rawB->masterItem.tier;
    case SortItemBy::price:
      return rawA->masterItem.sell.amount < rawB->masterItem.sell.amount;
  }
  return false;
}

void BagItemPicker::SwitchCurrentSort() {
  switch (currentSort_) {
    case SortItemBy::name:
      currentSort_ = SortItemBy::tier;
      break;
    case SortItemBy::tier:
      currentSort_ = SortItemBy::price;
      break;
    case SortItemBy::price:
      currentSort_ = SortItemBy::name;
      break;
  }
}

void BagItemPicker::SetPickerData(const ItemInstancePickerData& data) {
  // Returning before any field is written keeps the earlier list, category and selection together.
  if (data.ItemInstanceList.empty()) return;
  currentEquipItemId = data.EquipItemId;
  isUpdateSelect = data.IsUpdateSelect;
  isUpdateNoti = data.IsUpdateNoti;
  notiItemIdList = data.NotiItemIdList;
  notiCategory = data.notiCategory;
  SetData(data.CategoryData, data.OnItemSelect, data.IsUpdateSelect, data.ShopId);
  SetCurrentSelectItemIdText(data.currentSelectItemId);
  itemInstanceList = data.ItemInstanceList;
}

void BagItemPicker::SortRawItemByType() {
  const auto key = [this](const std::shared_ptr<const RawItemData>& a, const std::shared_ptr<const RawItemData>& b) {
    if (!a || !b) return false;
    switch (currentSort_) {
      case SortItemBy::name:
        // Names follow the culture's collation here, while the instance comparer uses plain string
        // order, so the two sources can order the same names differently.
        return lv::CompareCulture(a->masterItem.name, b->masterItem.name) < 0;
      case SortItemBy::tier:
        return a->masterItem.tier < b->masterItem.tier;
      case SortItemBy::price:
        return a->masterItem.sell.amount < b->masterItem.sell.amount;
    }
    return false;
  };
  std::stable_sort(itemRawDataList.begin(), itemRawDataList.end(), key);
}

std::vector<UsableItemButtonDataPtr>& BagItemPicker::GetButtonData(bool selectFirst) {
  if (!itemInstanceList && !itemRawDataList.empty()) {
    SortRawItemByType();
    return BaseItemPicker::GetButtonData(selectFirst);
  }
  // The raw list is rebuilt from the instances on each call; without the clear a second call would
  // append every item again.
  itemRawDataList.clear();
  if (!itemInstanceList || itemInstanceList->empty()) {
    usableItemDatas.clear();
    return usableItemDatas;
  }
  std::stable_sort(itemInstanceList->begin(), itemInstanceList->end(),
                   ItemInstanceFavoriteAndSortComparer{currentSort_});
  // An instance without a master record has no button; the two lists stay index for index.
  ItemInstanceList shown;
  shown.reserve(itemInstanceList->size());
  for (const std::shared_ptr<ItemInstance>& instance : *itemInstanceList) {
    std::shared_ptr<const RawItemData> raw = instance ? instance->RawItemData() : nullptr;
    // With instances A, B, C and no master record for B, both lists end as A, C. B is also dropped
    // from the stored instance list, so later refreshes do not see it.
    if (!raw) continue;
    shown.push_back(instance);
    itemRawDataList.push_back(std::move(raw));
  }
  *itemInstanceList = std::move(shown);
  return BaseItemPicker::GetButtonData(selectFirst);
}

std::vector<UsableItemButtonDataPtr>& BagItemPicker::RefreshData() {
  // The selection, category and select action are copied out before SetData, which is given a null
  // action, and the selection and action are put back after it.
  const std::string selected = CurrentSelectItemId();
  std::optional<CategoryData> category = CurrentCategoryData();
  ItemSelectCallback select = onItemSelect;
  // The select action already carries the picker's bookkeeping: keep it as it is.
  SetData(std::move(category), nullptr, false, shopId);
  onItemSelect = std::move(select);
  if (isUpdateSelect) selectStatusDict.emplace();
  SetCurrentSelectItemIdText(selected);
  return GetButtonData(false);
}

}  // namespace Lumaville
