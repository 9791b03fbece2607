#pragma once
// WeddingRegistrationPanel: the navigator's wedding registration (node WeddingRegistration), where
// a married couple buys the wedding-room ticket its wedding lobby needs, from the hidden shop, at
// the ticket's master-data price. After a purchase the panel is left through its one button, which
// closes it and then shows the bought ticket as a reward.
#include <cstdint>
#include <functional>
#include <string>

#include "protocol/item_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks.hpp"
#include "player/wallet.hpp"
#include "ui/navigation/navigation_node.hpp"

namespace lv::engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace lv::engine

namespace Lumaville {

class WeddingRegistrationPanel : public NavigationNode {
 public:
  lv::engine::Ref<lv::engine::ui::Text> descLabel;
  lv::engine::Ref<lv::engine::ui::Button> okButton;
  // Set by a purchase: shows what it bought once the panel has closed.
  std::function<void()> onClosePanel;

  // The ticket's buy price from the item master data: one currency and its amount (empty when the
  // ticket is not in the master data).
  static WalletData GetCreateRoomTicketCost();
  WalletData WeddingCreateRoomTicketCost() const { return GetCreateRoomTicketCost(); }

  void WhenOpen() override;
  void OnClose() override;
  // The button's action: refused without a couple or with a ticket held; else the purchase under
  // the clear overlay.
  void CheckAndPurchase(std::string ticketName);
  // Buys one ticket: none when the wallet is short (its alert shown) or the call failed; else the
  // answer merged into the player and the display of its rewards returned.
  static lv::engine::Task<std::function<void()>> RequestBuyWeddingRoomCreateTicket();

  static lv::engine::GameObject* BuildTemplate();
  static void RegisterTemplate();

 private:
  static lv::engine::Task<void> RunPurchase(lv::engine::Ref<WeddingRegistrationPanel> panel, std::string ticketName);
  bool purchasing_ = false;
};

}  // namespace Lumaville
