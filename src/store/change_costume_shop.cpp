#include "store/change_costume_shop.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <utility>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/shop_data_container.hpp"
#include "engine/game_object.hpp"
#include "store/confirm_shop.hpp"
#include "store/show_currency.hpp"
#include "store/show_own_count.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"

namespace Lumaville {

void CostumeShopData::GenerateDataByShopData() {
  UIData.clear();
  NotiItemDict.clear();
  RawShopItemDatas.clear();
  const std::optional<ShopData> shop = GameDatabase::Instance().ShopDataContainer().GetShopData(shopId, true);
  if (!shop || !shop->items) return;
  const ItemDataContainer& items = GameDatabase::Instance().ItemDataContainer();
  for (const ShopItemData& entry : *shop->items) {
    std::shared_ptr<const RawItemData> raw = items.GetItemDataByItemId(entry.itemId);
    if (!raw) continue;
    const CategoryData& category = raw->CategoryData();
    if (category.category != ItemCategory::avatar || category.type != ItemType::costume) continue;
    const Gender itemGender = raw->masterItem.gender;
    if (itemGender != Gender::all && gender != Gender::all && itemGender != gender) continue;
    std::vector<ItemSubtype>& subtypes = UIData[category.category][category.type];
    if (std::find(subtypes.begin(), subtypes.end(), category.subtype) == subtypes.end()) subtypes.push_back(category.subtype);
    if (entry.tag && entry.tag->new_) NotiItemDict[category.category][category.subtype].push_back(entry.itemId);
    RawShopItemDatas.push_back(std::move(raw));
  }
}

void ChangeCostumeShop::Init(std::string shopId, Gender gender,
                             std::function<void(const PurchaseCallbackParam&)> onBuyComplete) {
  shopId_ = std::move(shopId);
  avatarShopData_ = CostumeShopData{};
  avatarShopData_.shopId = shopId_;
  avatarShopData_.gender = gender;
  avatarShopData_.GenerateDataByShopData();
  shopItemInstanceList_.clear();
  for (const auto& raw : avatarShopData_.RawShopItemDatas) {
    shopItemInstanceList_.push_back(std::make_shared<ItemInstance>(raw->itemId));
  }
  onBuyComplete_ = std::move(onBuyComplete);
  // The moon top-up opens the store over the wardrobe.
  if (Store::ShowCurrency* currency = showCurrency.Get()) currency->Init(Store::TopupMode::Additive, nullptr);
}

void ChangeCostumeShop::OnShowShop() {
  if (Store::ShowCurrency* currency = showCurrency.Get()) {
    currency->gameObject()->SetActive(true);
    currency->ShowLastestPlayerCurrency(false);
  }
}

void ChangeCostumeShop::OnHideShop() {
  if (Store::ShowCurrency* currency = showCurrency.Get()) currency->gameObject()->SetActive(false);
}

PurchaseItemData ChangeCostumeShop::PurchaseOf(const TriedItems& newEquipItemDict) {
  PurchaseItemData::ItemCounts items;
  for (const auto& [subtype, itemId] : newEquipItemDict) {
    if (!itemId.empty()) items[itemId] = 1;
  }
  ChangeCostumeShop* self = this;
  const lv::core::LifetimeToken alive = AliveToken();
  auto onBuyComplete = [self, alive](const PurchaseCallbackParam& result) {
    if (alive) self->OnBuyComplete(result);
  };
  PurchaseItemData data(ShopType::CostumeShop, shopId_, std::move(items), std::move(onBuyComplete), TooltipType::Unknown,
                        DetailImageType::Unknown);
  return data;
}

void ChangeCostumeShop::BuyNewEquipItem(const TriedItems& newEquipItemDict) {
  const bool anything = std::any_of(newEquipItemDict.begin(), newEquipItemDict.end(),
                                    [](const auto& entry) { return !entry.second.empty(); });
  if (!anything) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("no_item_select"), true, true);
    return;
  }
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  PurchaseItemData data = PurchaseOf(newEquipItemDict);
  navigator->GoToNode(Node::ConfirmShop, [data](NavigationNode* node) {
    if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(data);
  });
}

void ChangeCostumeShop::OnBuyComplete(const PurchaseCallbackParam& result) {
  if (!result.IsSuccess) return;
  if (onBuyComplete_) onBuyComplete_(result);
}

}  // namespace Lumaville
