#pragma once
// ShopExtension: what a shop's type says about the shop.
#include "protocol/shared_enums.hpp"

namespace Lumaville {

class ShopExtension {
 public:
  ShopExtension() = delete;
  // The appearance shops: AppearanceShop, GachaAppearanceShop and AppearanceColorShop.
  static constexpr bool IsAppearance(ShopType shopType) {
    return shopType == ShopType::AppearanceShop || shopType == ShopType::GachaAppearanceShop ||
           shopType == ShopType::AppearanceColorShop;
  }
};

}  // namespace Lumaville
