#pragma once
// WardrobeShop: the costume shop inside the wardrobe, as the wardrobe uses it: the shop's costumes
// for the player's gender by category and subtype with its badged subtypes, the tab's currency bar
// and owned-count label, and the costumes tried on bought through the confirmation node. The shop
// is the store's: its maker, which builds the shop's parts under the wardrobe's template, is handed
// into the avatar's hold at registration (`AvatarTown::Own().shops`, WardrobeShops). A wardrobe built
// without one has no shop: its shop mode offers nothing. Main thread.
#include <functional>
#include <memory>
#include <string>

#include "base/json/ordered_map.hpp"
#include "player/inventory.hpp"
#include "protocol/item_enums.hpp"
#include "ui/items/item_menu_parts.hpp"

namespace lv::engine {
class Transform;
}

namespace Lumaville {

class ShowOwnCount;
class SlotList;

class WardrobeShop {
 public:
  using TriedItems = lv::OrderedMap<ItemSubtype, std::string>;

  virtual ~WardrobeShop() = default;

  // The shop's costumes for the gender; onBought hears each purchase that succeeded.
  virtual void Init(std::string shopId, Gender gender, std::function<void()> onBought) = 0;
  virtual const std::string& ShopId() const = 0;
  virtual const ItemInstanceList& ShopItemInstanceList() const = 0;
  // The shop's category tree and its badged subtypes (empty before Init).
  virtual const ItemMenuParts::CategoryMenu& CategoryMenu() const = 0;
  virtual const ItemMenuParts::NotiItems& NotiItems() const = 0;
  // The owned count of the tried item; null when the shop has none.
  virtual ::Lumaville::ShowOwnCount* ShowOwnCount() const = 0;
  // The currency bar shown with the player's wallet / hidden.
  virtual void OnShowShop() = 0;
  virtual void OnHideShop() = 0;
  // Nothing tried on: the notice "no_item_select". Otherwise the confirmation node for the tried
  // items, one of each.
  virtual void BuyNewEquipItem(const TriedItems& tried) = 0;
};

// The maker of the wardrobe's shop, handed by the store at registration: it builds the shop's parts
// under the wardrobe's template (at) and returns the shop.
class WardrobeShops {
 public:
  using Maker = std::unique_ptr<WardrobeShop> (*)(lv::engine::Transform* at);

  // Null takes it back.
  void Set(Maker maker) { maker_ = maker; }
  Maker Held() const { return maker_; }
  // The shop made under at; null without a maker.
  std::unique_ptr<WardrobeShop> Make(lv::engine::Transform* at) const;

  // The avatar's entry in the client's slot list (core/slot_list.hpp).
  static void AddSlots(SlotList& list);

 private:
  Maker maker_ = nullptr;
};

}  // namespace Lumaville
