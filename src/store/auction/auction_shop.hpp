#pragma once
// The auction shop (shop ids "shop_auction...", ShopType AuctionShop) inside the item shop: a
// limited stock of each item at a price falling once per daily reset. The auctions are master data
// ("Static", "AuctionPrototypes"); the units sold are the shared record ("SystemActivities",
// "AuctionRecords", no owner), read afresh for every cell, selection and buy click, never cached.
//   AuctionShopData    the shop's items that have an auction on sale now, by category and subtype.
//   AuctionItemPicker  the grid's records, each an AuctionItemButtonData with its auction.
//   AuctionShopPanel   the shop panel: the selected auction's price now, countdown to its end, stock
//                      and the player's count against the limit; an auction's item is never tried on.
//   BuyAuctionItem     the buy panel: the buy button by the player's own count against the limit,
//                      the checks of a buy (no auction, closed, sold out) before the confirmation.
// Main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/panel/base_item_picker.hpp"
#include "core/lifetime.hpp"
#include "data/store_records.hpp"
#include "engine/tasks.hpp"
#include "store/shop/base_shop_panel.hpp"
#include "store/shop/base_shop_ui_and_item_data.hpp"
#include "store/shop/buy_item_shop_ui.hpp"

namespace Lumaville {
namespace Auction {

// The buyers' ids of one auction, once per unit sold; none when the record, its map or the auction's
// entry is missing (no sales).
lv::engine::Task<std::optional<std::vector<std::string>>> GetAuctionRecords(std::string auctionId);

// The remain line of a cell: "remaining" with the count and "piece" (1 or less) or "pieces".
std::string RemainingText(std::int32_t remaining);

class AuctionItemButtonData : public UsableItemButtonData {
 public:
  AuctionRawData auctionRawData;
  std::int64_t CurrentShowCost = -1;       // the price last shown on the cell
  std::int32_t CurrentShowRemaining = -1;  // the stock last counted

  AuctionItemButtonData(std::optional<ShopItemData> shopData, std::string shopConditionItemId)
      : UsableItemButtonData(std::move(shopData), std::move(shopConditionItemId), true, std::string(), ShopType::None) {}

  // The stock left: the last count unless asked to refresh or never counted.
  static lv::engine::Task<std::int32_t> GetRemainingCount(std::shared_ptr<AuctionItemButtonData> self, bool isRefresh);
  // The units the player bought.
  static lv::engine::Task<std::int32_t> GetCurrentBuyCount(AuctionRawData auction);
  // The price now, and whether it is the one the cell showed.
  bool IsCostMatch(std::int64_t& currentCost) const;
  // The currency of the start cost and the price now, remembered as the shown price; false when the
  // start cost names no currency.
  bool GetCurrencyIdAndPrice(std::string& currencyId, std::int64_t& price);
};

using AuctionItemButtonDataPtr = std::shared_ptr<AuctionItemButtonData>;

class AuctionShopData : public BaseShopUIAndItemData {
 public:
  using RawItemsBySubtype = std::map<ItemCategory, std::map<ItemSubtype, std::vector<std::shared_ptr<const RawItemData>>>>;

  std::map<std::string, AuctionRawData> AuctionRawDatasByItemId;
  RawItemsBySubtype rawItemDatasBySubtypeAndCategory;

  AuctionShopData(std::string shopId, Gender gender);
  // Fills AuctionRawDatasByItemId from the master data's auctions, one per item id (the first wins,
  // a second is logged).
  void LoadAuctionData();
  // The item has an auction on sale now whose start cost names a currency, and the gender passes.
  bool IsPassShopCondtion(const ShopItemData& row, const RawItemData& raw) const override;
  void GenerateDataByShopData() override;
  // The items of the category data's subtype and their auctions in the same order.
  std::pair<std::vector<std::shared_ptr<const RawItemData>>, std::vector<AuctionRawData>>
  GetRawItemAndRawAuctionDatasByCategoryData(const CategoryData& categoryData) const;
  const AuctionRawData* FindAuction(const std::string& itemId) const;
};

class AuctionItemPicker : public BaseItemPicker {
 public:
  UsableItemButtonDataPtr InitNodeData(const std::string& itemKey, const std::shared_ptr<const RawItemData>& raw,
                                       const std::optional<CategoryData>& categoryData, const ItemSelectCallback& select,
                                       const std::shared_ptr<ItemInstance>& instance) override;
  // The first auction of the picker's records for that item; the empty record without one.
  AuctionRawData GetAuctionRawData(const std::string& itemId) const;
};


class AuctionShopPanel : public BaseShopPanel {
 public:
  using BaseShopPanel::BaseShopPanel;
  bool IsEquipAvatarPart() const override { return false; }
  void SetShopData() override;
  void OnSelectItem(const UsableItemButtonDataPtr& item) override;
  void OnDeSelectItem(const UsableItemButtonDataPtr& item) override;

 private:
  static lv::engine::Task<void> ShowAuctionCounts(AuctionShopPanel* self, lv::core::LifetimeToken alive,
                                                  AuctionItemButtonDataPtr item);
  // Whether the panel lives and the item is still the one selected (alive is checked first).
  static bool StillSelected(const AuctionShopPanel* self, const lv::core::LifetimeToken& alive, const std::string& itemId);
  lv::core::Lifetime lifetime_;
};

}  // namespace Auction

// The auction's buy panel: one unit of the selected item. The buy button shows once the player's
// count is read and is below the limit; a click checks the auction afresh (no auction, closed, sold
// out: a popup, then the shop's refresh) before the confirmation opens.
class BuyAuctionItem : public BaseBuyItem {
 public:
  BuyAuctionItem(lv::engine::Ref<lv::engine::ui::Button> buyButton, lv::engine::Ref<lv::engine::ui::Text> buyText,
                 lv::engine::Ref<Store::ShowCurrency> showCurrency, std::function<void()> onBuyComplete);

  ::Lumaville::ShopType ShopType() const override { return ::Lumaville::ShopType::AuctionShop; }
  void SetSelectedAndTryShowBuyButton(const UsableItemButtonDataPtr& item) override;
  void OnClickBuyItem() override;
  PurchaseItemData::ItemCounts ShopItemData() const override;
  // The record with the auction and the price the cell showed.
  PurchaseItemData MakePurchase() override;
  // The checks of a buy; the confirmation opens (openConfirm) only when every one passes.
  static lv::engine::Task<void> BuyItem(BuyAuctionItem* self, lv::core::LifetimeToken alive, std::function<void()> openConfirm);
  static lv::engine::Task<bool> IsSoldOut(AuctionRawData auction);
  const Auction::AuctionItemButtonDataPtr& Selected() const { return auctionSelected_; }

 private:
  static lv::engine::Task<void> ShowBuyButtonByCount(BuyAuctionItem* self, lv::core::LifetimeToken alive,
                                                     Auction::AuctionItemButtonDataPtr item);
  static lv::engine::Task<void> RunBuy(BuyAuctionItem* self, lv::core::LifetimeToken alive);
  void ShowPopup(std::string message);

  lv::engine::Ref<lv::engine::ui::Text> buyText_;
  Auction::AuctionItemButtonDataPtr auctionSelected_;
};

}  // namespace Lumaville
