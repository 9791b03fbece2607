#pragma once
// PanelDoors: the application's own panels a feature opens: the common detail sheet (node
// CommonDetail) on one of its modules, with the product record of a store card's sheet. The
// application implements them over its panels; a feature reaches them through its town hold
// (`StoreTown::Panels()`), none before it is registered. Main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/base_reward.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace Lumaville {

// The sheet's modules, by the member the sheet is opened on.
enum class DetailSheet : std::int32_t { Vip = 0, Popular = 1, CareerBonus = 2, CoupleLevel = 3, GachaRate = 4, RingBell = 5,
                                        Product = 6 };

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

class PanelDoors {
 public:
  virtual ~PanelDoors() = default;

  // The detail sheet opened on the module with its parameters; onClosed runs once when it closes.
  virtual void OpenDetailSheet(DetailSheet module, OpenNodeParameters parameters, std::function<void()> onClosed) = 0;
};

}  // namespace Lumaville
