/*
 * Holds what the kinds of shop purchase share: choosing the handler for a shop type, turning the
 * order's ids and amounts into item instances, pricing them and reporting the outcome. ListOrder
 * or ListGachaShopItems fills the list first; FillPricesFromShop then prices it, and
 * EndsOnAFullBag acts on the bag check made by ListOrder. The steps hand data on through members
 * such as shopItemInstanceList, priceDatas and canBuy, so out of order they work on empty or old
 * values.
 */
#include "store/purchase/base_purchase.hpp"

#include <utility>

#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "data/gacha_data_container.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "localization/localization_system.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/wallet.hpp"
#include "protocol/shop_records.hpp"
#include "store/purchase/purchase_handlers.hpp"
#include "store/show_currency.hpp"
#include "store/store_town.hpp"
#include "ui_state/navigator_state.hpp"
#include "work/effect_value.hpp"

namespace Lumaville {

std::string FullItemIdOf(const std::string& key) {
  const std::size_t cut = key.find('_');
  // Both "hat01_red_2" and "hat01" give "hat01__".
  return (cut == std::string::npos ? key : key.substr(0, cut)) + "__";
}

std::string ColorOfKey(const std::string& key) {
  const std::size_t cut = key.find('_');
  if (cut == std::string::npos) return std::string();
  const std::size_t end = key.find('_', cut + 1);
  // In "hat01_red_2" the underscores are at 5 and 9, so 3 characters from position 6 give "red";
  // without a second underscore the rest of the key is taken.
  return key.substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
}

BasePurchase::BasePurchase(const PurchaseItemData& data)
    : showShopPrice(data.ShowShopPrice),
      shopItemIdDict(data.ShopItemIdDict),
      shopId(data.ShopId),
      onConfirmPurchase(data.OnConfirmPurchase),
      shopType(data.ShopType) {}

std::shared_ptr<BasePurchase> BasePurchase::Create(const PurchaseItemData& data) {
  // A maker registered for the type wins over the switch, even for a type that has a case there.
  if (PurchaseKinds::Maker make = StoreTown::Own().Of(data.ShopType)) return make(data);
  switch (data.ShopType) {
    case ShopType::AppearanceShop:
    case ShopType::AppearanceColorShop: return std::make_shared<PurchaseAppearanceItem>(data);
    case ShopType::GachaAppearanceShop: return std::make_shared<PurchaseAppearanceGachaItem>(data);
    case ShopType::GachaMachineShop:
      return std::make_shared<PurchaseGachaMachineItem>(data);
    case ShopType::AuctionShop: return std::make_shared<PurchaseAuctionItem>(data);
    default: return std::make_shared<PurchaseDefaultItem>(data);
  }
}

void BasePurchase::ShowShopItem() {
  if (showShopPrice) showShopPrice(shopItemInstanceList, ticketSpendDict);
}

void BasePurchase::SetCurrency(Store::ShowCurrency& bar) { bar.SetMode(Store::ShowCurrency::DisplayMode::MintAndMoon); }

lv::engine::Task<PurchaseCallbackParam> BasePurchase::ConfirmBuyItemAsync() { co_return PurchaseCallbackParam{}; }

void BasePurchase::AddPrice(const std::string& itemId, CurrencyType currency, std::int64_t cost, std::int32_t amount) {
  if (amount <= 0) return;
  auto found = priceDatas.find(itemId);
  if (found != priceDatas.end()) {
    // The first call's currency and cost stay: 2 pieces at 50 and then 3 more give one line of 5
    // at 50, whatever cost the second call names.
    found->second.Amount += amount;
    return;
  }
  priceDatas.emplace(itemId, CostData{currency, cost, amount});
}

void BasePurchase::FillPricesFromShop() {
  // Prices already present are kept, so a second call does not add the amounts again.
  if (HasCustomPrice() || !priceDatas.empty()) return;
  for (const ItemInstance& item : shopItemInstanceList) {
    CurrencyType currency = CurrencyType::currency00;
    const std::int64_t unit = EffectValue::GetFinalPriceDiscountApplied(shopId, item.ItemId, currency);
    AddPrice(item.ItemId, currency, unit, item.amount);
  }
}

void BasePurchase::UpdateShopPrice() {
  if (showShopPrice) showShopPrice(shopItemInstanceList, ticketSpendDict);
}

void BasePurchase::ShowPopupCapMax(std::function<void()> onClosed) const {
  const std::string category = LocalizationSystem::GetText(std::string(lv::EnumName(cantAddCategory)));
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetTextFormat("noti_cap_max", category), std::move(onClosed));
}

void BasePurchase::ListGachaShopItems() {
  shopItemInstanceList.clear();
  for (const auto& [key, amount] : shopItemIdDict) {
    // The colour is dropped: "hat01_red" and "hat01_blue" become two instances with the same id,
    // which AddPrice joins into one line.
    ItemInstance item(FullItemIdOf(key));
    item.amount = amount;
    shopItemInstanceList.push_back(item);
  }
}

// Entries are appended to lines without clearing it, so the caller should pass it empty.
void BasePurchase::ListOrder(std::vector<ShopOrderLine>& lines, const BaseInventory* bag) {
  shopItemInstanceList.clear();
  for (const auto& [itemId, amount] : shopItemIdDict) {
    ItemInstance item(itemId);
    item.amount = amount;
    shopItemInstanceList.push_back(item);
    lines.push_back(ShopOrderLine{itemId, amount});
  }
  // Reset so that a category left by an earlier check does not reach ShowPopupCapMax.
  cantAddCategory = ItemCategory::unknown;
  // Without a bag to ask, the order counts as fitting.
  canBuy = bag == nullptr || bag->CanAddItem(IdsOf(shopItemInstanceList), cantAddCategory);
}

// True means the popup has been shown and the purchase should stop; ListOrder must have set canBuy
// before. onPopupClosed is passed as a copy, so it remains for another attempt.
bool BasePurchase::EndsOnAFullBag() {
  closesWithPopup = !canBuy;
  if (canBuy) return false;
  ShowPopupCapMax(onPopupClosed);
  return true;
}

BasePurchase::PriceMap BasePurchase::GachaPrice() const {
  // Without a gacha cost the result is an empty map, not an entry priced 0.
  if (GachaCost == nullptr) return PriceMap{};
  return PriceMap{{GachaCost->CurrencyType, GachaCost->Cost}};
}

void BasePurchase::ToastFailed() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_failed"), true, true);
}

void BasePurchase::ToastSucceeded() {
  NavigatorState::ShowNotification(LocalizationSystem::GetText("noti_buy_suc"), true, true);
}

PurchaseCallbackParam BasePurchase::Outcome(bool success, std::string text) {
  PurchaseCallbackParam result;
  result.IsSuccess = success;
  result.ResultText = std::move(text);
  return result;
}

std::vector<std::string> BasePurchase::IdsOf(const std::vector<ItemInstance>& items) {
  std::vector<std::string> ids;
  ids.reserve(items.size());
  for (const ItemInstance& item : items) ids.push_back(item.ItemId);
  return ids;
}

void BasePurchase::LogShopLines(const std::string& shopId, const std::map<std::string, CostData>& lines) {
  for (const auto& [itemId, line] : lines) {
    // A line without a currency is not logged. The others give one event each with cost and
    // amount, so 3 pieces at 50 are one event, unlike the event per unit in CompletePurchase.
    if (line.Currency == CurrencyType::currency00) continue;
    FirebaseAnalyticsManager::LogEventShop(shopId, itemId, Wallet::CurrencyName(line.Currency), line.Cost, line.Amount);
  }
}

}  // namespace Lumaville
