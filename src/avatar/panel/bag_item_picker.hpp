#pragma once
// BagItemPicker: the item grid of the bag screens (the bag, the gift screen, the profile's item
// pickers). It shows owned or offered item instances sorted in place: an instance without an item
// id first, then favourites, then by the current sort order (the master name compared ordinally,
// the tier or the sell amount), and keeps the selected item across refills. Main thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/panel/base_item_picker.hpp"

namespace Lumaville {

enum class SortItemBy : std::int32_t { name = 0, tier = 1, price = 2 };

// The member's name ("name"); "" outside the enum.
std::string_view SortItemByName(SortItemBy sort);

// The order of the bag's grid under one sort.
struct ItemInstanceFavoriteAndSortComparer {
  SortItemBy sortBy = SortItemBy::name;
  bool operator()(const std::shared_ptr<ItemInstance>& a, const std::shared_ptr<ItemInstance>& b) const;
};

class BagItemPicker : public BaseItemPicker {
 public:
  SortItemBy CurrentSort() const { return currentSort_; }
  // name, tier, price, then name again.
  void SwitchCurrentSort();
  // The instances as given (the grid orders them by GetButtonData), the selection kept as
  // data.currentSelectItemId. An empty list leaves the picker as it was.
  using BaseItemPicker::SetPickerData;
  void SetPickerData(const ItemInstancePickerData& data) override;
  // Sorts the instances in place (or, for master items alone, the raw list: stable, names in the
  // culture's order), then one button record per item; none without either.
  std::vector<UsableItemButtonDataPtr>& GetButtonData(bool selectFirst) override;
  // The master items ordered by the current sort, keeping the order of equal keys.
  void SortRawItemByType();
  // The grid's records again: sorted by the current order, the category and select action kept.
  std::vector<UsableItemButtonDataPtr>& RefreshData();

 private:
  SortItemBy currentSort_ = SortItemBy::name;
};

}  // namespace Lumaville
