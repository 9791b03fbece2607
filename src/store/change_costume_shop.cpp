/*
 * Runs the costume shop that sits inside the wardrobe. Init loads the shop's model and must come
 * before the accessors have anything to offer. Tried-on items then become one PurchaseItemData,
 * which travels to the ConfirmShop node, and its outcome comes back through OnBuyComplete to the
 * callback given to Init.
 */
#include "store/change_costume_shop.hpp"
#include "store/store_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <algorithm>
#include <utility>

#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_instance.hpp"
#include "data/shop_data_container.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "engine/game_object.hpp"
#include "store/confirm_shop.hpp"
#include "store/show_currency.hpp"
#include "ui/items/show_own_count.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/setting_page_widgets.hpp"

namespace Lumaville {

// Gives avatarShopData_ a model from construction on, so the accessors below can dereference it
// without a null check before Init.
std::shared_ptr<BaseShopUIAndItemData> ChangeCostumeShop::NoShopData() {
  return std::make_shared<BaseShopUIAndItemData>(std::string(), Gender::all);
}

const BaseShopUIAndItemData& ChangeCostumeShop::AvatarShopData() const { return *avatarShopData_; }

std::unique_ptr<WardrobeShop> ChangeCostumeShop::Make(lv::engine::Transform* at) {
  auto shop = std::make_unique<ChangeCostumeShop>();
  shop->showCurrency = Store::ShowCurrency::BuildBar(at);
  lv::engine::GameObject* ownedObject = setting_page::MakePage("OwnCount", at);
  auto* owned = ownedObject->AddComponent<::Lumaville::ShowOwnCount>();
  owned->ownCountText = setting_page::MakeText("Count", ownedObject->transform());
  shop->showOwnCount = owned;
  return shop;
}

const ItemMenuParts::CategoryMenu& ChangeCostumeShop::CategoryMenu() const { return avatarShopData_->UIData; }

const ItemMenuParts::NotiItems& ChangeCostumeShop::NotiItems() const { return avatarShopData_->NotiItemDict; }

// Can run again for another shop or gender: the model is replaced and the instance list cleared
// first, so no items of the previous shop stay behind.
void ChangeCostumeShop::Init(std::string shopId, Gender gender, std::function<void()> onBought) {
  shopId_ = std::move(shopId);
  avatarShopData_ = std::make_shared<BaseShopUIAndItemData>(shopId_, gender);
  avatarShopData_->Load();
  avatarShopData_->GenerateDataByShopData();
  shopItemInstanceList_.clear();
  for (const auto& raw : avatarShopData_->RawShopItemDatas) {
    shopItemInstanceList_.push_back(std::make_shared<ItemInstance>(raw->itemId));
  }
  onBought_ = std::move(onBought);
  // The moon top-up opens the store over the wardrobe, the wardrobe hidden while it is on top.
  if (Store::ShowCurrency* currency = showCurrency.Get()) currency->Init(Store::TopupMode::Replace, nullptr);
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

// The map is keyed by item id, so one costume worn in two subtypes is bought once: two entries
// with id "a" and one empty entry give {a: 1}.
PurchaseItemData ChangeCostumeShop::PurchaseOf(const TriedItems& newEquipItemDict) {
  PurchaseItemData::ItemCounts items;
  for (const auto& [subtype, itemId] : newEquipItemDict) {
    if (!itemId.empty()) items[itemId] = 1;
  }
  ChangeCostumeShop* self = this;
  // The confirmation can outlive this shop, so the callback tests the token before it touches
  // self.
  const lv::core::LifetimeToken alive = AliveToken();
  auto onBuyComplete = [self, alive](const PurchaseCallbackParam& result) {
    if (alive) self->OnBuyComplete(result);
  };
  // TooltipType::Unknown makes ConfirmShop::SetShopData hide its information button.
  PurchaseItemData data(ShopType::CostumeShop, shopId_, std::move(items), std::move(onBuyComplete), TooltipType::Unknown,
                        DetailImageType::Unknown);
  return data;
}

void ChangeCostumeShop::BuyNewEquipItem(const TriedItems& newEquipItemDict) {
  // Entries with an empty id count as nothing chosen, as in PurchaseOf, so no empty order reaches
  // the confirmation.
  const bool anything = std::any_of(newEquipItemDict.begin(), newEquipItemDict.end(),
                                    [](const auto& entry) { return !entry.second.empty(); });
  if (!anything) {
    NavigatorState::ShowNotification(LocalizationSystem::GetText("no_item_select"), true, true);
    return;
  }
  SceneNavigator* navigator = StoreTown::Navigator();
  if (navigator == nullptr) return;
  PurchaseItemData data = PurchaseOf(newEquipItemDict);
  // The lambda holds its own copy of the order, so it doesn't depend on this call's locals when
  // the node arrives.
  navigator->GoToNode(Node::ConfirmShop, [data](NavigationNode* node) {
    if (auto* confirm = dynamic_cast<ConfirmShop*>(node)) confirm->SetShopData(data);
  });
}

// Cancelled and failed purchases also arrive here and leave the bar and the wardrobe as they are.
void ChangeCostumeShop::OnBuyComplete(const PurchaseCallbackParam& result) {
  if (!result.IsSuccess) return;
  if (Store::ShowCurrency* currency = showCurrency.Get()) currency->ShowLastestPlayerCurrency(true);
  if (onBought_) onBought_();
}

}  // namespace Lumaville
