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
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {
namespace Auction {

namespace {

constexpr const char* kRecordsCollection = "SystemActivities";
constexpr const char* kRecordsKey = "AuctionRecords";

// The start cost's currency, when it names one: the currency class and a member other than none.
std::optional<CurrencyType> CurrencyOf(const AuctionRawData& auction) {
  if (auction.AuctionStartCost.RewardClass != AuctionStartCost::CurrencyClass) return std::nullopt;
  try {
    const CurrencyType currency = auction.AuctionStartCost.CurrencyType();
    if (currency == CurrencyType::currency00) return std::nullopt;
    return currency;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

lv::engine::Task<std::optional<std::vector<std::string>>> GetAuctionRecords(std::string auctionId) {
  std::optional<AuctionRecordsData> read = co_await NetworkService::ReadStorageObjectAsync<AuctionRecordsData>(
      std::string(kRecordsCollection), std::string(kRecordsKey), std::string());
  if (!read || !read->Records) co_return std::nullopt;
  const std::vector<std::string>* buyers = read->Records->Find(auctionId);
  if (buyers == nullptr) co_return std::nullopt;
  co_return *buyers;
}

std::string RemainingText(std::int32_t remaining) {
  return LocalizationSystem::GetTextFormat("remaining", remaining,
                                           LocalizationSystem::GetText(remaining > 1 ? "pieces" : "piece"));
}

// ---- AuctionItemButtonData

lv::engine::Task<std::int32_t> AuctionItemButtonData::GetRemainingCount(std::shared_ptr<AuctionItemButtonData> self,
                                                                        bool isRefresh) {
  if (!isRefresh && self->CurrentShowRemaining != -1) co_return self->CurrentShowRemaining;
  std::optional<std::vector<std::string>> records = co_await GetAuctionRecords(self->auctionRawData.AuctionId);
  const std::int32_t sold = records ? static_cast<std::int32_t>(records->size()) : 0;
  self->CurrentShowRemaining = std::max(self->auctionRawData.Amount - sold, 0);
  co_return self->CurrentShowRemaining;
}

lv::engine::Task<std::int32_t> AuctionItemButtonData::GetCurrentBuyCount(AuctionRawData auction) {
  std::optional<std::vector<std::string>> records = co_await GetAuctionRecords(auction.AuctionId);
  if (!records) co_return 0;
  co_return static_cast<std::int32_t>(std::count(records->begin(), records->end(), PlayerData::UserId));
}

bool AuctionItemButtonData::IsCostMatch(std::int64_t& currentCost) const {
  currentCost = auctionRawData.GetCurrentCost();
  return currentCost == CurrentShowCost;
}

bool AuctionItemButtonData::GetCurrencyIdAndPrice(std::string& currencyId, std::int64_t& price) {
  const std::optional<CurrencyType> currency = CurrencyOf(auctionRawData);
  if (!currency) return false;
  currencyId = lv::EnumToString(*currency);
  price = auctionRawData.GetCurrentCost();
  CurrentShowCost = price;
  return true;
}

// ---- AuctionShopData

AuctionShopData::AuctionShopData(std::string shopId, Gender gender) : BaseShopUIAndItemData(std::move(shopId), gender) {
  LoadAuctionData();
}

void AuctionShopData::LoadAuctionData() {
  AuctionRawDatasByItemId.clear();
  const auto& auctions = GameDatabase::Instance().ShopDataContainer().AuctionRawDataByAuctionIds();
  if (!auctions) return;
  for (const auto& [auctionId, auction] : *auctions) {
    if (!AuctionRawDatasByItemId.emplace(auction.ItemId, auction).second) {
      lv::engine::Debug::LogWarning("The auction " + auctionId + " sells " + auction.ItemId +
                                    ", which another auction sells already; it is not listed");
    }
  }
}

bool AuctionShopData::IsPassShopCondtion(const ShopItemData& row, const RawItemData& raw) const {
  const AuctionRawData* auction = FindAuction(row.itemId);
  if (auction == nullptr || !auction->IsSelling()) return false;
  if (!CurrencyOf(*auction)) {
    lv::engine::Debug::LogWarning("The auction " + auction->AuctionId + " names no currency in its start cost (" +
                                  auction->AuctionStartCost.ItemId + "); it is not listed");
    return false;
  }
  return IsMatchGender(raw);
}

void AuctionShopData::GenerateDataByShopData() {
  BaseShopUIAndItemData::GenerateDataByShopData();
  rawItemDatasBySubtypeAndCategory.clear();
  for (const auto& [category, types] : UIData) {
    for (const auto& [type, subtypes] : types) {
      for (ItemSubtype subtype : subtypes) rawItemDatasBySubtypeAndCategory[category][subtype];
    }
  }
  for (const auto& raw : RawShopItemDatas) {
    const CategoryData& category = raw->CategoryData();
    rawItemDatasBySubtypeAndCategory[category.category][category.subtype].push_back(raw);
  }
}

std::pair<std::vector<std::shared_ptr<const RawItemData>>, std::vector<AuctionRawData>>
AuctionShopData::GetRawItemAndRawAuctionDatasByCategoryData(const CategoryData& categoryData) const {
  std::pair<std::vector<std::shared_ptr<const RawItemData>>, std::vector<AuctionRawData>> found;
  const auto category = rawItemDatasBySubtypeAndCategory.find(categoryData.category);
  if (category == rawItemDatasBySubtypeAndCategory.end()) return found;
  const auto subtype = category->second.find(categoryData.subtype);
  if (subtype == category->second.end()) return found;
  found.first = subtype->second;
  for (const auto& raw : subtype->second) {
    if (const AuctionRawData* auction = FindAuction(raw->itemId)) found.second.push_back(*auction);
  }
  return found;
}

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
  if (!category) category = GameDatabase::Instance().ItemDataContainer().GetCategoryDataFromItemId(itemId);
  std::optional<ShopItemData> row;
  if (!shopId.empty()) {
    if (const ShopItemData* found = GameDatabase::Instance().ShopDataContainer().GetShopItemData(shopId, itemId)) row = *found;
  }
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
  data->auctionRawData = GetAuctionRawData(itemId);
  return data;
}

AuctionRawData AuctionItemPicker::GetAuctionRawData(const std::string& itemId) const {
  for (const AuctionRawData& auction : auctionRawDatas) {
    if (auction.ItemId == itemId) return auction;
  }
  return AuctionRawData{};
}

}  // namespace Auction

// ---- BuyAuctionItem

bool BuyAuctionItem::SetSelected(const UsableItemButtonDataPtr& item) {
  selected_ = item;
  auctionSelected_ = std::dynamic_pointer_cast<Auction::AuctionItemButtonData>(item);
  if (auctionSelected_ == nullptr || !auctionSelected_->IsPassShopCondition()) return false;
  ShowBuyButtonByCount(this, AliveToken(), auctionSelected_).Forget();
  return false;
}

lv::engine::Task<void> BuyAuctionItem::ShowBuyButtonByCount(BuyAuctionItem* self, lv::core::LifetimeToken alive,
                                                            Auction::AuctionItemButtonDataPtr item) {
  const std::int32_t bought = co_await Auction::AuctionItemButtonData::GetCurrentBuyCount(item->auctionRawData);
  // A later selection of another item owns the button; the same item's cell made again (a refresh of
  // the grid while the count was read) does not.
  if (!alive || self->auctionSelected_ == nullptr || self->auctionSelected_->ItemId != item->ItemId) co_return;
  if (self->showBuyButton_) self->showBuyButton_(bought < item->auctionRawData.LimitCount);
}

PurchaseItemData::ItemCounts BuyAuctionItem::ShopItemData() const {
  if (auctionSelected_ == nullptr) return {};
  return {{auctionSelected_->ItemId, 1}};
}

PurchaseItemData BuyAuctionItem::MakeAuctionPurchase(std::function<void(const PurchaseCallbackParam&)> onBuyComplete) const {
  PurchaseItemData data = MakePurchase(std::move(onBuyComplete));
  if (auctionSelected_ != nullptr) {
    data.Auction = std::make_shared<const AuctionRawData>(auctionSelected_->auctionRawData);
    data.AuctionShownCost = auctionSelected_->CurrentShowCost;
  }
  return data;
}

lv::engine::Task<bool> BuyAuctionItem::IsSoldOut(AuctionRawData auction) {
  std::optional<std::vector<std::string>> records = co_await Auction::GetAuctionRecords(auction.AuctionId);
  co_return records && static_cast<std::int64_t>(records->size()) >= auction.Amount;
}

void BuyAuctionItem::ShowPopup(std::string message) {
  std::function<void()> refresh = onBuyComplete_;
  NavigatorState::ShowMessagePopup(std::move(message), [refresh] {
    if (refresh) refresh();
  });
}

lv::engine::Task<void> BuyAuctionItem::BuyItem(BuyAuctionItem* self, lv::core::LifetimeToken alive,
                                               std::function<void()> openConfirm) {
  const Auction::AuctionItemButtonDataPtr item = self->auctionSelected_;
  if (item == nullptr) co_return;
  const AuctionRawData auction = item->auctionRawData;
  const std::int32_t tier = item->RawItemData != nullptr ? item->RawItemData->masterItem.tier : 0;
  const std::string name = ItemUtils::GetItemNameTextWithColorTier(auction.ItemId.empty() ? item->ItemId : auction.ItemId, tier);
  if (auction.AuctionId.empty()) {
    self->ShowPopup(LocalizationSystem::GetText("error_inventory"));
    co_return;
  }
  if (!auction.IsSelling()) {
    self->ShowPopup(LocalizationSystem::GetTextFormat("auction_timeout", name));
    co_return;
  }
  const bool soldOut = co_await IsSoldOut(auction);
  if (!alive) co_return;
  if (soldOut) {
    self->ShowPopup(LocalizationSystem::GetTextFormat("auction_sold", name));
    co_return;
  }
  if (openConfirm) openConfirm();
}

}  // namespace Lumaville
