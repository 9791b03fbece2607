#pragma once
// PanelDoors: the application's own panels a feature opens: the common detail sheet (node
// CommonDetail) on one of its modules, with the product record of a store card's sheet. The
// application implements them over its panels; a feature reaches them through its town hold
// (`StoreTown::Panels()`), none before it is registered. Main thread.
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "town/detail_sheet_doors.hpp"

namespace Lumaville {

// The product sheet of a store card: its title, description, purchase detail, limit and rewards,
// and a purchase button with its price that closes the sheet and runs the confirm action.
struct ProductDetailData {
  std::string title;
  std::string description;
  std::string purchaseDetail;
  std::string limitText;
  std::vector<BaseReward> rewards;
  std::string priceText;
  std::string currencyIcon;  // a CurrencyType member name; "" for a store product's price
};

// The application's panels a feature opens: the detail sheet's doors.
using PanelDoors = DetailSheetDoors;

}  // namespace Lumaville
