#pragma once
// The product record of a store card's sheet, which a feature hands the common detail sheet (node
// CommonDetail) through the town's DetailSheetDoors (`StoreTown::Door<DetailSheetDoors>()`).
// Main thread.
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

}  // namespace Lumaville
