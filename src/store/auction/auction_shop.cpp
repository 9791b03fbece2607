/*
 * Turns master auction data into shop cells, shows live price and stock for the selected cell, and
 * gates its purchase. AuctionShopData indexes the auctions by item id and filters the shop rows
 * with that index; AuctionItemPicker then puts a copy of the matching auction into each cell's
 * record. The selected record is what the shop panel and the buy panel work on, and the price
 * remembered in it ends up in the purchase. Sales counts come from one shared storage record
 * through coroutines, so code resuming after a read checks a lifetime token, and where it matters
 * the selection, before touching its panel.
 */
#include "store/auction/auction_shop.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/json/enum_names.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/item_utils.hpp"
#include "data/shop_data_container.hpp"
#include "engine/debug.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "engine/game_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "base/format.hpp"
#include "player/wallet.hpp"
#include "store/shop/shop_status.hpp"
#include "store/shop/show_item_shop.hpp"
#include "store/store_town.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace Auction {

namespace {

constexpr const char* kRecordsCollection = "SystemActivities";
constexpr const char* kRecordsKey = "AuctionRecords";

// The start cost's currency, when it names one: the currency class and a member other than none.
std::optional<CurrencyType> CurrencyOf(const AuctionRawData& auction) {
  // The class is tested before the currency is asked for, so a start cost of another class never
  // reaches the conversion below.
  if (auction.AuctionStartCost.RewardClass != AuctionStartCost::CurrencyClass) return std::nullopt;
  try {
    const CurrencyType currency = auction.AuctionStartCost.CurrencyType();
    if (currency == CurrencyType::currency00) return std::nullopt;
    return currency;
  } catch (const std::exception&) {
    // A currency that can't be converted counts as no currency, so callers have one failure case
    // to handle instead of an exception.
    return std::nullopt;
  }
}

}  // namespace

lv::engine::Task<std::optional<std::vector<std::string>>> GetAuctionRecords(std::string auctionId) {
  std::optional<AuctionRecordsData> read = co_await NetworkService::ReadStorageObjectAsync<AuctionRecordsData>(
      std::string(kRecordsCollection), std::string(kRecordsKey), std::string());
  // A failed read and a record without its map give the same empty result; the callers here count
  // that as zero sales.
  if (!read || !read->Records) co_return std::nullopt;
  const std::vector<std::string>* buyers = read->Records->Find(auctionId);
  if (buyers == nullptr) co_return std::nullopt;
  // The pointer leads into the record held by this coroutine, so the list is copied out before
  // that record goes.
  co_return *buyers;
}

std::string RemainingText(std::int32_t remaining) {
  return LocalizationSystem::GetTextFormat("remaining", remaining,
                                           LocalizationSystem::GetText(remaining > 1 ? "pieces" : "piece"));
}

// ---- AuctionItemButtonData

lv::engine::Task<std::int32_t> AuctionItemButtonData::GetRemainingCount(std::shared_ptr<AuctionItemButtonData> self,
                                                                        bool isRefresh) {
  // -1 marks a stock never counted, so a stored 0 is still a valid answer and isn't read again.
  // The shared pointer taken by value keeps the record alive across the read.
  if (!isRefresh && self->CurrentShowRemaining != -1) co_return self->CurrentShowRemaining;
  std::optional<std::vector<std::string>> records = co_await GetAuctionRecords(self->auctionRawData.AuctionId);
  const std::int32_t sold = records ? static_cast<std::int32_t>(records->size()) : 0;
  // Clamped at zero: an amount of 5 with 7 recorded sales gives 0, not -2. The result is stored
  // for later calls that don't ask for a refresh.
  self->CurrentShowRemaining = std::max(self->auctionRawData.Amount - sold, 0);
  co_return self->CurrentShowRemaining;
}

lv::engine::Task<std::int32_t> AuctionItemButtonData::GetCurrentBuyCount(AuctionRawData auction) {
  std::optional<std::vector<std::string>> records = co_await GetAuctionRecords(auction.AuctionId);
  if (!records) co_return 0;
  // The list has one id per unit, so repeats count: for player "a", the buyers a, b, a give 2.
  co_return static_cast<std::int32_t>(std::count(records->begin(), records->end(), PlayerData::UserId));
}

// Writes the price now to currentCost whether or not it matches, so the caller can show the new
// price after a mismatch.
bool AuctionItemButtonData::IsCostMatch(std::int64_t& currentCost) const {
  currentCost = auctionRawData.GetCurrentCost();
  return currentCost == CurrentShowCost;
}

bool AuctionItemButtonData::GetCurrencyIdAndPrice(std::string& currencyId, std::int64_t& price) {
  const std::optional<CurrencyType> currency = CurrencyOf(auctionRawData);
  // On failure both outputs and the remembered price stay as they were.
  if (!currency) return false;
  currencyId = lv::EnumToString(*currency);
  price = auctionRawData.GetCurrentCost();
  // Remembering the price here is a side effect callers rely on: IsCostMatch compares against it
  // and MakePurchase hands it on as the shown cost.
  CurrentShowCost = price;
  return true;
}

// ---- AuctionShopData

AuctionShopData::AuctionShopData(std::string shopId, Gender gender) : BaseShopUIAndItemData(std::move(shopId), gender) {
  // IsPassShopCondtion looks items up in this map, so it has to be filled before the shop rows are
  // filtered.
  LoadAuctionData();
}

void AuctionShopData::LoadAuctionData() {
  // Cleared before the check below, so when the master data has no auctions the map ends up empty
  // and no item passes the filter.
  AuctionRawDatasByItemId.clear();
  const auto& auctions = StoreTown::Database().ShopDataContainer().AuctionRawDataByAuctionIds();
  if (!auctions) return;
  for (const auto& [auctionId, auction] : *auctions) {
    // emplace leaves an existing entry untouched and reports false, which is how a second auction
    // for the same item is noticed.
    if (!AuctionRawDatasByItemId.emplace(auction.ItemId, auction).second) {
      lv::engine::Debug::LogWarning("The auction " + auctionId + " sells " + auction.ItemId +
                                    ", which another auction sells already; it is not listed");
    }
  }
}

bool AuctionShopData::IsPassShopCondtion(const ShopItemData& row, const RawItemData& raw) const {
  const AuctionRawData* auction = FindAuction(row.itemId);
  // An item with an auction that isn't selling drops out silently; only a selling auction without
  // a usable currency is logged.
  if (auction == nullptr || !auction->IsSelling()) return false;
  if (!CurrencyOf(*auction)) {
    lv::engine::Debug::LogWarning("The auction " + auction->AuctionId + " names no currency in its start cost (" +
                                  auction->AuctionStartCost.ItemId + "); it is not listed");
    return false;
  }
  return IsMatchGender(raw);
}

void AuctionShopData::GenerateDataByShopData() {
  // The base goes first because the index below is built from UIData and RawShopItemDatas.
  BaseShopUIAndItemData::GenerateDataByShopData();
  // Items are appended below, so without this clear a second run would list each of them twice.
  rawItemDatasBySubtypeAndCategory.clear();
  for (const auto& [category, types] : UIData) {
    for (const auto& [type, subtypes] : types) {
      // The bare subscript creates an empty list, so each subtype in the UI data has an entry even
      // when no item falls into it.
      for (ItemSubtype subtype : subtypes) rawItemDatasBySubtypeAndCategory[category][subtype];
    }
  }
  for (const auto& raw : RawShopItemDatas) {
    const CategoryData& category = raw->CategoryData();
    // Items are filed under their own category data; a pair that the UI data didn't name gets its
    // entry here.
    rawItemDatasBySubtypeAndCategory[category.category][category.subtype].push_back(raw);
  }
}

std::pair<std::vector<std::shared_ptr<const RawItemData>>, std::vector<AuctionRawData>>
AuctionShopData::GetRawItemAndRawAuctionDatasByCategoryData(const CategoryData& categoryData) const {
  std::pair<std::vector<std::shared_ptr<const RawItemData>>, std::vector<AuctionRawData>> found;
  const auto category = rawItemDatasBySubtypeAndCategory.find(categoryData.category);
  // An unknown category or subtype gives two empty lists rather than an error. The const method
  // uses find because a subscript would insert.
  if (category == rawItemDatasBySubtypeAndCategory.end()) return found;
  const auto subtype = category->second.find(categoryData.subtype);
  if (subtype == category->second.end()) return found;
  found.first = subtype->second;
  for (const auto& raw : subtype->second) {
    // An item without an auction is left out of the second list only, so positions in the two
    // lists agree only while each item has one. GetAuctionRawData therefore matches by item id,
    // not by position.
    if (const AuctionRawData* auction = FindAuction(raw->itemId)) found.second.push_back(*auction);
  }
  return found;
}

// The pointer leads into the map and is valid until LoadAuctionData clears it, so copy the auction
// if it has to last longer.
const AuctionRawData* AuctionShopData::FindAuction(const std::string& itemId) const {
  const auto found = AuctionRawDatasByItemId.find(itemId);
  return found != AuctionRawDatasByItemId.end() ? &found->second : nullptr;
}

// ---- AuctionItemPicker

UsableItemButtonDataPtr AuctionItemPicker::InitNodeData(const std::string&, const std::shared_ptr<const RawItemData>& raw,
                                                        const std::optional<CategoryData>& categoryData,
                                                        const ItemSelectCallback& select,
                                                        const std::shared_ptr<ItemInstance>& instance) {
  const std::string& itemId = raw->itemId;
  std::optional<CategoryData> category = categoryData;
  // The caller's category wins; the item database is asked only when none was given.
  if (!category) category = StoreTown::Database().ItemDataContainer().GetCategoryDataFromItemId(itemId);
  std::optional<ShopItemData> row;
  // The shop row is optional: without a shop id, or without a row for this item, the record is
  // built with no row and an empty condition.
  if (!shopId.empty()) {
    if (const ShopItemData* found = StoreTown::Database().ShopDataContainer().GetShopItemData(shopId, itemId))
      row = *found;
  }
  // Taken before the next line moves the row away; reading the condition after that move would see
  // a moved-from row.
  std::string condition = row ? row->conditionItemId : std::string();
  auto data = std::make_shared<AuctionItemButtonData>(std::move(row), std::move(condition));
  data->ItemId = itemId;
  data->ItemInstance = instance;
  data->RawItemData = raw;
  data->CategoryData = std::move(category);
  data->OnSelect = select;
  data->OnCheckSelect = [this](const std::string& id, BaseUsableItemButton* button) { CheckSelectButton(id, button); };
  data->IsEquip = itemId == currentEquipItemId;
  data->IsNoti = std::find(notiItemIdList.begin(), notiItemIdList.end(), itemId) != notiItemIdList.end();
  data->IsUpdateSelectGrahic = isUpdateSelect;
  data->NotiCategory = static_cast<std::int32_t>(notiCategory);
  data->IsUpdateNoti = isUpdateNoti;
  // The record keeps its own copy of the auction. An item without one gets the default record, and
  // BuyItem refuses a record whose auction id is empty.
  data->auctionRawData = GetAuctionRawData(itemId);
  return data;
}

AuctionRawData AuctionItemPicker::GetAuctionRawData(const std::string& itemId) const {
  for (const AuctionRawData& auction : auctionRawDatas) {
    if (auction.ItemId == itemId) return auction;
  }
  return AuctionRawData{};
}

// ---- AuctionShopPanel

void AuctionShopPanel::SetShopData() {
  // The constructor indexes the auctions and Load comes after it, so the filter finds them in
  // place.
  shopData_ = std::make_unique<AuctionShopData>(shopId_, PlayerData::Info());
  shopData_->Load();
}

void AuctionShopPanel::OnSelectItem(const UsableItemButtonDataPtr& item) {
  auto auction = std::dynamic_pointer_cast<AuctionItemButtonData>(item);
  // A null item or a record of another kind stops here, before the base class handles the
  // selection.
  if (auction == nullptr) return;
  std::string currencyId;
  std::int64_t price = 0;
  if (showItemShop_ != nullptr) {
    if (auto* text = showItemShop_->priceText.Get()) {
      // This also moves the remembered price to the current one: if the cell showed 100 and the
      // price is now 90, the record holds 90 from here on.
      const bool priced = auction->GetCurrencyIdAndPrice(currencyId, price);
      // The id is parsed back into a currency to look up its name. If there is no price or the
      // parse fails, the line is cleared, so the previous item's price doesn't stay.
      const std::optional<CurrencyType> currency = lv::TryParseEnum<CurrencyType>(currencyId);
      text->SetText(priced && currency ? std::to_string(price) + " " + LocalizationSystem::GetText(Wallet::CurrencyName(*currency))
                                       : std::string());
    }
  }
  if (shopStatus_ != nullptr) shopStatus_->SetAndStartTimeCounter(auction->auctionRawData.EndAt);
  // Not awaited, so the selection goes on while the counts are read. The task shares ownership of
  // the record and carries the token that tells it whether the panel still exists.
  ShowAuctionCounts(this, lifetime_.Token(), auction).Forget();
  BaseShopPanel::OnSelectItem(item);
}

bool AuctionShopPanel::StillSelected(const AuctionShopPanel* self, const lv::core::LifetimeToken& alive, const std::string& itemId) {
  // The token must come first: once the panel is gone, self dangles, and the short-circuit keeps
  // it from being dereferenced.
  return alive && self->showItemShop_ != nullptr && self->showItemShop_->SelectedItemId() == itemId;
}

void AuctionShopPanel::OnDeSelectItem(const UsableItemButtonDataPtr& item) {
  if (shopStatus_ != nullptr) shopStatus_->Hide();
  BaseShopPanel::OnDeSelectItem(item);
}

// Static with an explicit self and token, because the coroutine can outlive the panel and has to
// prove it alive after each await.
lv::engine::Task<void> AuctionShopPanel::ShowAuctionCounts(AuctionShopPanel* self, lv::core::LifetimeToken alive,
                                                           AuctionItemButtonDataPtr item) {
  // Two reads, each writing its own line while the item is still the selected one.
  const std::int32_t remaining = co_await AuctionItemButtonData::GetRemainingCount(item, true);
  // Tested after each read, since the player may have picked another item meanwhile; a late result
  // must not overwrite that item's text.
  if (!StillSelected(self, alive, item->ItemId)) co_return;
  if (auto* remain = self->showItemShop_->auctionRemainText.Get()) remain->SetText(RemainingText(remaining));
  const std::int32_t bought = co_await AuctionItemButtonData::GetCurrentBuyCount(item->auctionRawData);
  if (!StillSelected(self, alive, item->ItemId) || self->shopStatus_ == nullptr) co_return;
  const std::int32_t limit = item->auctionRawData.LimitCount;
  // Shows what the player may still buy out of the limit: with a limit of 3 and 1 bought, the
  // numbers read 2/3.
  self->shopStatus_->SetStatusText(lv::Format("{0} {1}/{2}", LocalizationSystem::GetText("limited"), limit - bought, limit));
}

}  // namespace Auction

// ---- BuyAuctionItem

BuyAuctionItem::BuyAuctionItem(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<lv::engine::ui::Text> buyText,
                               lv::engine::Ref<Store::ShowCurrency> showCurrency, std::function<void()> onBuyComplete)
    : BaseBuyItem(std::move(buyButton), std::move(showCurrency), std::move(onBuyComplete)), buyText_(std::move(buyText)) {}

void BuyAuctionItem::SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) {
  itemButtonData_ = item;
  auctionSelected_ = std::dynamic_pointer_cast<Auction::AuctionItemButtonData>(item);
  // Hidden before the count is read, so the button of the previous item can't be clicked for this
  // one. It stays hidden if the record isn't an auction's or its shop condition fails.
  HideButton();
  if (auto* text = buyText_.Get()) text->SetText(LocalizationSystem::GetText("data_item_buy"));
  if (auctionSelected_ == nullptr || !auctionSelected_->IsPassShopCondition()) return;
  ShowBuyButtonByCount(this, AliveToken(), auctionSelected_).Forget();
}

lv::engine::Task<void> BuyAuctionItem::ShowBuyButtonByCount(BuyAuctionItem* self, lv::core::LifetimeToken alive,
                                                            Auction::AuctionItemButtonDataPtr item) {
  const std::int32_t bought = co_await Auction::AuctionItemButtonData::GetCurrentBuyCount(item->auctionRawData);
  // A later selection of another item owns the button; the same item's cell made again (a refresh of
  // the grid while the count was read) does not.
  if (!alive || self->auctionSelected_ == nullptr || self->auctionSelected_->ItemId != item->ItemId) co_return;
  // With a limit of 3, a player who bought 2 sees the button and one who bought 3 doesn't; a limit
  // of 0 never shows it.
  if (bought < item->auctionRawData.LimitCount) {
    self->ShowButton();
  } else {
    self->HideButton();
  }
}

void BuyAuctionItem::OnClickBuyItem() {
  if (auctionSelected_ == nullptr) return;
  // The checks read the sales afresh; the button waits for them.
  if (auto* buy = buyButton_.Get()) buy->SetInteractable(false);
  // Not awaited; RunBuy makes the button clickable again once the checks are over.
  RunBuy(this, AliveToken()).Forget();
}

lv::engine::Task<void> BuyAuctionItem::RunBuy(BuyAuctionItem* self, lv::core::LifetimeToken alive) {
  // The token is tested again at the moment of the call, so the confirmation isn't opened on a
  // destroyed panel.
  std::function<void()> open = [self, alive] {
    if (alive) self->ShowConfirmBuyItem();
  };
  co_await BuyItem(self, alive, std::move(open));
  // The button is usable again however the checks ended.
  if (!alive) co_return;
  if (auto* buy = self->buyButton_.Get()) buy->SetInteractable(true);
}

PurchaseItemData::ItemCounts BuyAuctionItem::ShopItemData() const {
  if (auctionSelected_ == nullptr) return {};
  // An auction purchase is a single unit; with nothing selected the map is empty.
  return {{auctionSelected_->ItemId, 1}};
}

PurchaseItemData BuyAuctionItem::MakePurchase() {
  PurchaseItemData data = BaseBuyItem::MakePurchase();
  if (auctionSelected_ != nullptr) {
    // The purchase gets its own constant copy of the auction, so selecting another item afterwards
    // doesn't change it.
    data.Auction = std::make_shared<const AuctionRawData>(auctionSelected_->auctionRawData);
    data.AuctionShownCost = auctionSelected_->CurrentShowCost;
  }
  return data;
}

lv::engine::Task<bool> BuyAuctionItem::IsSoldOut(AuctionRawData auction) {
  std::optional<std::vector<std::string>> records = co_await Auction::GetAuctionRecords(auction.AuctionId);
  // A missing record is no sales: the whole stock is left, and a stock of none is sold out.
  const std::int64_t sold = records ? static_cast<std::int64_t>(records->size()) : 0;
  // Selling the last unit closes the stock: 4 sales of 5 leave it open, 5 of 5 is sold out.
  co_return sold >= auction.Amount;
}

void BuyAuctionItem::ShowPopup(std::string message) {
  // Copied into the popup's callback so that closing the popup can refresh the shop without
  // touching this panel, which may be gone by then.
  std::function<void()> refresh = onBuyComplete_;
  NavigatorState::ShowMessagePopup(std::move(message), [refresh] {
    if (refresh) refresh();
  });
}

lv::engine::Task<void> BuyAuctionItem::BuyItem(BuyAuctionItem* self, lv::core::LifetimeToken alive,
                                               std::function<void()> openConfirm) {
  // The selection and its auction are copied up front because the member can change while the
  // sales are read; the checks and messages stay with the item that was clicked.
  const Auction::AuctionItemButtonDataPtr item = self->auctionSelected_;
  if (item == nullptr) co_return;
  const AuctionRawData auction = item->auctionRawData;
  const std::int32_t tier = item->RawItemData != nullptr ? item->RawItemData->masterItem.tier : 0;
  // The name falls back to the cell's item id when the auction record is the empty default, so it
  // can be built before the id is checked.
  const std::string name = ItemUtils::GetItemNameTextWithColorTier(auction.ItemId.empty() ? item->ItemId : auction.ItemId, tier);
  if (auction.AuctionId.empty()) {
    self->ShowPopup(LocalizationSystem::GetText("error_inventory"));
    co_return;
  }
  // The checks that need no read come first, so a closed auction is refused without asking the
  // server for the sales.
  if (!auction.IsSelling()) {
    self->ShowPopup(LocalizationSystem::GetTextFormat("auction_timeout", name));
    co_return;
  }
  const bool soldOut = co_await IsSoldOut(auction);
  // Needed before self is used again: the panel may have been destroyed during the read.
  if (!alive) co_return;
  if (soldOut) {
    self->ShowPopup(LocalizationSystem::GetTextFormat("auction_sold", name));
    co_return;
  }
  if (openConfirm) openConfirm();
}

}  // namespace Lumaville
