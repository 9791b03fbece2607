#include "social/club/club_panel.hpp"

#include <memory>

#include "social/club/club_shop.hpp"
#include "social/club/club_warehouse.hpp"

namespace Lumaville::Club {

// The club's shop and warehouse modules, built under the panel's content like its other tabs.
void AddClubShopModules(ClubPanel& panel, lv::engine::RectTransform* root) {
  auto shop = std::make_unique<ClubShop>();
  shop->Build(root);
  panel.clubShop = std::move(shop);
  auto warehouse = std::make_unique<ClubWarehouse>();
  warehouse->Build(root);
  panel.clubWarehouse = std::move(warehouse);
  // Shown when their tabs are chosen, like the panel's other pages.
  panel.clubShop->Hide();
  panel.clubWarehouse->Hide();
}

}  // namespace Lumaville::Club
