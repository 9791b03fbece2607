#pragma once
// BasePurchase: the purchase handler the confirmation node makes for one purchase, chosen by the
// shop's kind (Create). It lists the items and the request lines (ShowShopItem), keeps the price
// lines the node shows (AddPrice), and runs the purchase once (ConfirmBuyItemAsync): its checks,
// the request, the answer merged into the player's state. It reports nothing itself: the node that
// awaits it hears one outcome and reports it once. Main thread.
//
// The handlers by kind:
//   PurchaseDefaultItem          "purchase" (None, Default, CostumeShop, ExchangeShop, any other)
//   PurchaseFurnitureItem        "purchase_and_update_area" with the room's shown layout (BuildModeShop;
//                                room/buildmode, registered in PurchaseKinds)
//   PurchaseClubItem             "club_purchase" into the club's warehouse (ClubShop; social/club,
//                                registered in PurchaseKinds)
//   PurchaseAuctionItem          "auction_buy" at the auction's current price (AuctionShop)
//   PurchaseAppearanceItem       match request 5 (AppearanceShop) or 9 (AppearanceColorShop)
//   PurchaseAppearanceGachaItem  match request 6, one draw of the box in a colour (GachaAppearanceShop)
//   PurchaseGachaMachineItem     match request 10, 1 or 10 pulls (GachaMachineShop)
// A match request's answer is awaited at most AnswerLimitMS; a refusal, an error of its code or no
// answer in time fails the purchase once, and a success that comes later is merged into the
// player's state without a second outcome.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json/ordered_map.hpp"
#include "protocol/item_enums.hpp"
#include "data/item_instance.hpp"
#include "engine/tasks.hpp"
#include "protocol/shared_enums.hpp"
#include "store/purchase_item_data.hpp"

namespace Lumaville {

struct GachaCostData;
struct ShopOrderLine;
class BaseInventory;
namespace Store {
class ShowCurrency;
}

class BasePurchase {
 public:
  // One price line: the unit price in its currency and the amount bought.
  struct CostData {
    CurrencyType Currency = CurrencyType::currency00;
    std::int64_t Cost = 0;
    std::int32_t Amount = 0;
    friend bool operator==(const CostData&, const CostData&) = default;
  };
  enum class GachaponPurchaseType : std::int32_t { WithTicket = 0, WithOutTicket = 1 };

  using TicketSpend = lv::OrderedMap<std::string, std::int64_t>;
  using PriceMap = std::map<CurrencyType, std::int64_t>;
  using ShowPrice = std::function<void(const std::vector<ItemInstance>&, const TicketSpend&)>;

  // How long a match request's answer is awaited.
  static constexpr int AnswerLimitMS = 20000;

  explicit BasePurchase(const PurchaseItemData& data);
  virtual ~BasePurchase() = default;
  BasePurchase(const BasePurchase&) = delete;
  BasePurchase& operator=(const BasePurchase&) = delete;

  // The handler of the shop kind (the table above): the maker PurchaseKinds holds for it, else the
  // store's own.
  static std::shared_ptr<BasePurchase> Create(const PurchaseItemData& data);

  // True when the price is not the items' prices (a gacha's pull, the auction's price).
  virtual bool HasCustomPrice() const { return false; }
  // Builds the item list and the request, then shows the price through showShopPrice.
  virtual void ShowShopItem();
  // The bar shows mint and moon.
  virtual void SetCurrency(Store::ShowCurrency& bar);
  // The purchase, once: the checks, the request and the answer. The caller keeps the handler alive
  // until the task ends.
  virtual lv::engine::Task<PurchaseCallbackParam> ConfirmBuyItemAsync();
  virtual std::optional<PriceMap> GetCustomPrice() { return std::nullopt; }

  // An amount of 0 or less is ignored; a known item adds the amount to its line.
  void AddPrice(const std::string& itemId, CurrencyType currency, std::int64_t cost, std::int32_t amount);
  // The unit prices of the listed items in this shop for the player (the discount applied), for a
  // purchase run without the node's price display.
  void FillPricesFromShop();
  void UpdateShopPrice();
  // "noti_cap_max" with the localized name of cantAddCategory; closing it runs onPopupClosed.
  void ShowPopupCapMax(std::function<void()> onPopupClosed = nullptr) const;
  // Whether the gacha handlers.
  virtual bool IsGacha() const { return false; }

  const std::vector<ItemInstance>& ShopItemInstanceList() const { return shopItemInstanceList; }
  const TicketSpend& TicketSpendDict() const { return ticketSpendDict; }
  const std::map<std::string, CostData>& PriceDatas() const { return priceDatas; }
  ShopType Kind() const { return shopType; }
  bool CanBuy() const { return canBuy; }
  ItemCategory CantAddCategory() const { return cantAddCategory; }
  // The last purchase ended on a message whose closing closes the node (the bag was full).
  bool ClosesWithPopup() const { return closesWithPopup; }

  std::function<void()> onPopupClosed;  // set by the node: closes it
  ShowPrice showShopPrice;
  GachaponPurchaseType currentGachaponPurchaseType = GachaponPurchaseType::WithOutTicket;
  const GachaCostData* GachaCost = nullptr;

 protected:
  // The handlers' shared steps: the failure and success toasts ("noti_buy_failed", "noti_buy_suc"),
  // an outcome, the ids of the listed items, the bought lines told to the analytics (one event per
  // line in a currency).
  static void ToastFailed();
  static void ToastSucceeded();
  static PurchaseCallbackParam Outcome(bool success, std::string text = std::string());
  static std::vector<std::string> IdsOf(const std::vector<ItemInstance>& items);
  static void LogShopLines(const std::string& shopId, const std::map<std::string, CostData>& lines);
  // The gacha handlers' shared parts: the lines of the shop keys as full item ids, and the gacha's
  // price (nothing for a gacha without a cost).
  void ListGachaShopItems();
  PriceMap GachaPrice() const;
  // The listed items of the order and the request's lines, one of each per item, with whether the
  // bag has room for them (into canBuy, and the kind it lacks room for into cantAddCategory).
  void ListOrder(std::vector<ShopOrderLine>& lines, const BaseInventory* bag);
  // A purchase the bag has no room for ends on "noti_cap_max", whose closing closes the node; true
  // when it did.
  bool EndsOnAFullBag();

  std::vector<ItemInstance> shopItemInstanceList;
  TicketSpend ticketSpendDict;
  PurchaseItemData::ItemCounts shopItemIdDict;
  std::string shopId;
  std::function<void()> onConfirmPurchase;
  bool canBuy = true;
  ItemCategory cantAddCategory = ItemCategory::unknown;
  ShopType shopType = ShopType::None;
  std::map<std::string, CostData> priceDatas;
  bool closesWithPopup = false;
};

// The full item-id form of a shop key: its part before the first '_', then "__".
std::string FullItemIdOf(const std::string& key);
// The colour of an appearance key: its part after the first '_' up to the next '_'; "" without.
std::string ColorOfKey(const std::string& key);

}  // namespace Lumaville
