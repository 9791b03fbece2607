/*
 * Shows a shop's chosen item by adding an owned count and a shop-specific price to the base item
 * block. ShowItemInfo stores the shop id that GetPurchasePrice reads, so a price belongs to the
 * shop passed last. Owned counts are shown through ShowOwnItemCount, which applies the on/off
 * flag. Build fills the references; while they are empty, count and panel calls do nothing.
 */
#include "store/shop/shop_item_info.hpp"

#include <utility>

#include "data/item/raw_item_data.hpp"
#include "data/item_instance.hpp"
#include "engine/game_object.hpp"
#include "player/player_data.hpp"
#include "ui/items/show_own_count.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

void ShopItemInfo::ShowItemInfo(const RawItemData* raw, ShopType type, std::string shopId, bool isSell,
                                std::shared_ptr<const ItemInstance> instance) {
  shopType = type;
  shopId_ = std::move(shopId);
  // The shop is already replaced here, so a null item changes later price lookups but leaves the
  // displayed texts and count untouched.
  if (raw == nullptr) return;
  // With the flag off, a missing instance takes the other branch, which clears the count without
  // an inventory lookup.
  if (!instance && isShowOwnItemCount) {
    RefreshOwnItemText(raw->itemId);
  } else {
    ShowOwnItemCount(instance);
  }
  BaseItemInfo::ShowItemInfo(raw, isSell);
}

void ShopItemInfo::ClearItemInfo() {
  if (auto* owned = showOwnCount.Get()) owned->Clear();
  BaseItemInfo::ClearItemInfo();
}

std::int64_t ShopItemInfo::GetPurchasePrice(const RawItemData& rawItemData) const {
  CurrencyType currency = CurrencyType::currency00;
  return EffectValue::GetFinalPriceDiscountApplied(shopId_, rawItemData.itemId, currency);
}

void ShopItemInfo::ShowOwnItemCount(const std::shared_ptr<const ItemInstance>& instance) {
  ShowOwnCount* owned = showOwnCount.Get();
  if (owned == nullptr) return;
  if (isShowOwnItemCount) {
    owned->ShowOwnItemCountByItemInstance(instance);
  } else {
    owned->Clear();
  }
}

void ShopItemInfo::RefreshOwnItemText(const std::string& itemId) {
  // The conversion to a const instance pointer selects the overload below, so the flag is still
  // honoured.
  RefreshOwnItemText(std::shared_ptr<const ItemInstance>(PlayerData::Inventory.GetItemInstanceById(itemId)));
}

void ShopItemInfo::RefreshOwnItemText(const std::shared_ptr<const ItemInstance>& instance) { ShowOwnItemCount(instance); }

void ShopItemInfo::Show() {
  if (auto* panel = panelObject.Get()) panel->SetActive(true);
}

void ShopItemInfo::Hide() {
  if (auto* panel = panelObject.Get()) panel->SetActive(false);
}

void ShopItemInfo::Build(lv::engine::Transform* at) {
  lv::engine::GameObject* info = setting_page::MakePage("ShopItemInfo", at);
  info->SetActive(true);
  panelObject = info;
  BaseItemInfo::Build(info->transform());
  auto* owned = info->AddComponent<ShowOwnCount>();
  owned->ownCountText = setting_page::MakeText("OwnCount", info->transform());
  showOwnCount = owned;
}

}  // namespace Lumaville
