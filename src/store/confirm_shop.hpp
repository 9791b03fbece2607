#pragma once
// ConfirmShop (node ConfirmShop): the confirm-purchase node. It takes the purchase (SetShopData)
// and, when the player confirms, buys it by the shop's kind: the build-mode shop sends the order
// with the room's shown layout by "purchase_and_update_area", and the server's layout becomes the
// room's current and last saved one; the gacha machine's draw goes as the room match's request 10
// (GachaMachinePurchase); the other shops (the costume shop among them) send the order by
// "purchase". The node closes either way and reports the outcome to the
// purchase's completion; closing it without confirming calls the purchase's cancel. Main thread.
#include <string>

#include "engine/object.hpp"
#include "engine/tasks.hpp"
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

class ConfirmShop : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Button> confirmButton;
  lv::engine::Ref<lv::engine::ui::Text> itemCountText;

  void SetShopData(PurchaseItemData purchaseItemData);
  const PurchaseItemData& Data() const { return purchaseItemData_; }
  // The player confirmed: the purchase runs, the node closes, the completion hears the outcome.
  void OnConfirm();
  void OnClose() override;

  // The build-mode order: the shop, the items and the layout the room manager shows, in one step.
  // "noti_buy_suc" and the player's record, wallet and the room's layout taken over on success;
  // "noti_buy_failed" otherwise.
  static lv::engine::Task<PurchaseCallbackParam> PurchaseFurnitureItem(std::string shopId,
                                                                       PurchaseItemData::ItemCounts items,
                                                                       RoomManager* roomManager);
  // Every other shop's order ("purchase"): refused at once when the bag has no room for an item
  // ("noti_cap_max" with the category's name); otherwise "noti_buy_failed" without an answer, and
  // with one the player's record and the reward set taken over and the rewards shown.
  static lv::engine::Task<PurchaseCallbackParam> PurchaseDefaultItem(std::string shopId, PurchaseItemData::ItemCounts items);
  // Runs the purchase of the node's data by its shop type: the build-mode shop's order, or the
  // default one for every other type.
  static lv::engine::Task<PurchaseCallbackParam> Purchase(PurchaseItemData purchaseItemData);

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> ConfirmAndClose(lv::engine::Ref<ConfirmShop> self);

  PurchaseItemData purchaseItemData_;
  bool purchasing_ = false;
};

}  // namespace Lumaville
