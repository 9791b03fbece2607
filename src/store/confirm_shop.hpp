#pragma once
// ConfirmShop (node ConfirmShop): the one confirmation every purchase for game currency or tickets
// goes through. SetShopData takes the purchase and makes its handler by the shop's kind
// (BasePurchase::Create); the node lists the items with their prices (the discount applied) or the
// gacha's price of one pull or ten, checks the wallet (and the tickets) on confirm, blocks input
// while the handler runs and reports exactly one PurchaseCallbackParam to the opener: the
// handler's outcome, or a failure when the player cancels first. After the outcome, cancel and
// close only go back; a bag-full message closes the node when it closes. The buy-success sound
// plays on a success only. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/json/ordered_map.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "store/purchase/base_purchase.hpp"
#include "store/purchase_item_data.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class RoomManager;
struct RawItemData;

class ConfirmShop : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Button> cancelButton;
  lv::engine::Ref<lv::engine::ui::Button> gachaTicketButton;
  lv::engine::Ref<lv::engine::ui::Button> gachaCurrencyButton;
  lv::engine::Ref<lv::engine::ui::Button> tenPullButton;
  lv::engine::Ref<lv::engine::ui::Button> rateInfoButton;
  lv::engine::Ref<lv::engine::ui::Button> guaranteeTargetButton;
  lv::engine::Ref<lv::engine::ui::Button> tooltipButton;
  lv::engine::Ref<lv::engine::ui::Text> itemCountText;
  lv::engine::Ref<lv::engine::ui::Text> itemListText;
  lv::engine::Ref<lv::engine::ui::Text> priceText;
  lv::engine::Ref<lv::engine::ui::Text> ticketPriceText;
  lv::engine::Ref<lv::engine::GameObject> basicConfirmGroup;
  lv::engine::Ref<lv::engine::GameObject> gachaConfirmGroup;

  void SetShopData(PurchaseItemData purchaseItemData);
  const PurchaseItemData& Data() const { return purchaseItemData_; }
  BasePurchase* Purchase() const { return purchase_.get(); }

  void WhenOpen() override;
  // The basic layout's confirm: the wallet covers the total, then the handler runs.
  void OnConfirm();
  // The gacha layout's buttons: with tickets (as far as they reach) or all in currency.
  void ConfirmBuyGacha(bool useTicket);
  // The ten-pull switch of a gacha machine: the multipliers and the prices shown again.
  void OnToggleGachaTenMultiply(bool isOn);
  // The player leaves without buying: the opener hears a failure once, then the cancel action.
  void CancelBuy();
  void OnClose() override;

  // The price display the handler calls: prices every listed item (or takes the handler's own
  // price), fills priceDataDict and the shown totals.
  void ShowTotalPrice(const std::vector<ItemInstance>& items, const BasePurchase::TicketSpend& ticketSpend);
  // Whether the wallet (and, paying with tickets, the bag) covers the purchase; the wallet's
  // not-enough popups otherwise.
  bool IsEnoughWallet(bool useTicket);
  bool IsGachaShop() const { return purchase_ != nullptr && purchase_->IsGacha(); }

  const BasePurchase::PriceMap& PriceDataDict() const { return priceDataDict_; }
  const BasePurchase::TicketSpend& TicketDataDict() const { return ticketDataDict_; }
  std::int32_t CurrencyMultiply() const { return currencyMultiply_; }
  std::int32_t TicketMultiply() const { return ticketMultiply_; }
  bool TenPull() const { return tenPull_; }
  bool Reported() const;

  // The build-mode order on its own (without the node): the shop, the items and the room's shown
  // layout.
  static lv::engine::Task<PurchaseCallbackParam> PurchaseFurnitureItem(std::string shopId,
                                                                       PurchaseItemData::ItemCounts items,
                                                                       RoomManager* roomManager);
  // The purchase run by its handler without the node (the answer scripts, the tests): the item
  // lines, the capacity check and the request, the outcome returned and reported to nobody.
  static lv::engine::Task<PurchaseCallbackParam> Purchase(PurchaseItemData purchaseItemData);

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  struct Report;
  static lv::engine::Task<void> RunPurchase(lv::engine::Ref<ConfirmShop> self, std::shared_ptr<BasePurchase> handler,
                                            std::shared_ptr<Report> report);
  void StartPurchase();
  void EnsureShown();
  void ShowPriceTexts();

  PurchaseItemData purchaseItemData_;
  std::shared_ptr<BasePurchase> purchase_;
  std::shared_ptr<Report> report_;
  BasePurchase::PriceMap priceDataDict_;
  BasePurchase::TicketSpend ticketDataDict_;
  std::int32_t currencyMultiply_ = 1;
  std::int32_t ticketMultiply_ = 1;
  bool tenPull_ = false;
  bool shown_ = false;
  bool purchasing_ = false;
};

}  // namespace Lumaville
