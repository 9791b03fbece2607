/*
 * Runs the purchase of the wedding-room ticket from one dialog with one action button. Opening it
 * writes the price and wires the button to CheckAndPurchase, which refuses or raises the clear
 * overlay and starts RunPurchase. That coroutine awaits the request, lowers the overlay and, on
 * success, rewires the same button to close the panel. The request hands back a function: an empty
 * one means nothing was bought, a filled one waits in onClosePanel until OnClose runs it. The flag
 * purchasing_ is set before the coroutine starts and cleared when the request has ended.
 */
#include "social/marriage/wedding_registration_panel.hpp"

#include <memory>
#include <optional>
#include <utility>

#include "base/culture.hpp"
#include "data/game_database.hpp"
#include "data/item/raw_item_data.hpp"
#include "data/item_data_container.hpp"
#include "data/records/shop_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/prefab_registry.hpp"
#include "engine/rect_transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "localization/localization_system.hpp"
#include "localization/text_target.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/reward_set_data.hpp"
#include "social/marriage/marriage_manager.hpp"
#include "social/marriage/marriage_town.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace ui = lv::engine::ui;

// Reads the master data on each call, so the price shown by WhenOpen and the wallet check of the
// purchase come from the same source.
WalletData WeddingRegistrationPanel::GetCreateRoomTicketCost() {
  WalletData cost;
  const std::shared_ptr<const RawItemData> item =
      MarriageTown::Database().ItemDataContainer().GetItemDataByItemId(MarriageManager::WeddingCreateRoomTicketId());
  if (item) cost[item->masterItem.buy.currency] = item->masterItem.buy.amount;
  return cost;
}

void WeddingRegistrationPanel::WhenOpen() {
  NavigationNode::WhenOpen();
  SetPopupTitleKey("marriage_wedding_regis_title");
  const std::string ticketName = LocalizationSystem::GetItemName(MarriageManager::WeddingCreateRoomTicketId());
  // The panel shows the moon price; a ticket priced in another currency shows 0.
  const WalletData cost = GetCreateRoomTicketCost();
  const std::int64_t* moon = cost.Find(CurrencyType::currency02);
  const std::int64_t price = moon == nullptr ? 0 : *moon;
  const std::string priceText = lv::FormatNumber(price, "N0", lv::CultureInfo::Current());
  if (ui::Text* label = descLabel.Get()) {
    label->SetText(LocalizationSystem::GetTextFormat("marriage_wedding_regis_desc_1", priceText, ticketName));
  }
  if (ui::Button* button = okButton.Get()) {
    // The listeners must go first: opening twice would otherwise start two purchases per tap, and
    // the closing listener left by RunPurchase would still be there.
    button->onClick.RemoveAllListeners();
    lv::engine::Ref<WeddingRegistrationPanel> self(this);
    button->onClick.AddListener([self, ticketName] {
      if (WeddingRegistrationPanel* panel = self.Get()) panel->CheckAndPurchase(ticketName);
    });
  }
}

void WeddingRegistrationPanel::OnClose() {
  // The callback is taken out of the member before it runs, so it runs once per purchase even if
  // it leads back into OnClose. The member is set to null by hand because a moved-from
  // std::function has no specified content. When nothing was bought it is empty and the call is
  // skipped.
  std::function<void()> then = std::move(onClosePanel);
  onClosePanel = nullptr;
  if (then) then();
  NavigationNode::OnClose();
}

void WeddingRegistrationPanel::CheckAndPurchase(std::string ticketName) {
  // The clear overlay of a running purchase holds every other press.
  if (purchasing_ || MarriageTown::Overlays().IsClearOverlayShown()) return;
  // Without a marriage id the panel closes before the message shows; with a ticket already held,
  // below, the panel stays open behind the message.
  if (MarriageManager::playerMarry().MarryUid.empty()) {
    TriggerOnClose();
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("marriage_wedding_regis_unqualified"));
    return;
  }
  if (PlayerData::Inventory.IsItemAvailable(MarriageManager::WeddingCreateRoomTicketId())) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("marriage_wedding_regis_already"));
    return;
  }
  // Both guards go up before the coroutine starts. A short wallet ends the request before its
  // network call, so RunPurchase could finish at once, and a flag set afterwards would stay set
  // and block every later press.
  purchasing_ = true;
  MarriageTown::Overlays().ShowClearOverlay();
  // Nobody awaits the purchase. It gets a Ref instead of this because the panel may be destroyed
  // before the answer arrives, and its own copy of the name for the closing text.
  RunPurchase(lv::engine::Ref<WeddingRegistrationPanel>(this), std::move(ticketName)).Forget();
}

lv::engine::Task<void> WeddingRegistrationPanel::RunPurchase(lv::engine::Ref<WeddingRegistrationPanel> panel,
                                                            std::string ticketName) {
  std::function<void()> showRewards = co_await RequestBuyWeddingRoomCreateTicket();
  // The overlay comes down before the panel is looked up: it does not belong to the panel and must
  // not stay up when the panel has gone during the call.
  MarriageTown::Overlays().HideClearOverlay();
  WeddingRegistrationPanel* self = panel.Get();
  if (self == nullptr) co_return;
  // Cleared on failure too, so that the player can try again: the button is then still wired to
  // CheckAndPurchase.
  self->purchasing_ = false;
  if (!showRewards) co_return;
  self->onClosePanel = std::move(showRewards);
  // With the cross hidden, the action button is the dialog's way out, and its new listener goes
  // through OnClose, where the stored reward display runs.
  if (ui::Button* close = self->closeButton) close->gameObject()->SetActive(false);
  if (ui::Text* label = self->descLabel.Get()) {
    label->SetText(LocalizationSystem::GetTextFormat("marriage_wedding_regis_desc_2", ticketName));
  }
  if (ui::Button* button = self->okButton.Get()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([panel] {
      if (WeddingRegistrationPanel* open = panel.Get()) open->OnClose();
    });
  }
}

lv::engine::Task<std::function<void()>> WeddingRegistrationPanel::RequestBuyWeddingRoomCreateTicket() {
  const WalletData cost = GetCreateRoomTicketCost();
  std::function<void()> none;
  // Only this local check uses the price; the request below carries the shop, the item and the
  // amount, but no cost.
  if (!PlayerHub::Wallet().IsEnoughWallet(cost, true)) co_return none;
  PurchaseRequest request;
  request.shopId = std::string(MarriageManager::WeddingCreateRoomTicketShopId);
  PurchaseItem line;
  line.itemId = MarriageManager::WeddingCreateRoomTicketId();
  line.amount = 1;
  request.items.push_back(std::move(line));
  RpcOutcome<CommonResponse> outcome =
      co_await NetworkService::_SendRpcAsyncCommon<CommonResponse, PurchaseRequest>(eNetworkApi::RpcPurchase, request, true);
  // A failed call was told by the request layer.
  if (!outcome.success) co_return none;
  // The reward set is shared by the player update and the returned function, which keeps it alive
  // until the panel is closed.
  std::shared_ptr<RewardSetData> rewardSet = outcome.result.RewardSetData;
  PlayerData::UpdatePlayerInfoData(std::move(outcome.result.PlayerInfo), rewardSet);
  // A purchase answered without a reward set still returns a filled function, so RunPurchase
  // treats it as bought; the function then shows nothing.
  std::function<void()> showRewards = [rewardSet] {
    if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  };
  co_return showRewards;
}

lv::engine::GameObject* WeddingRegistrationPanel::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::WeddingRegistration)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* panel = root->AddComponent<WeddingRegistrationPanel>();
  lv::engine::Transform* at = root->transform();
  panel->popup = root->GetComponent<lv::engine::RectTransform>();
  // A dialog in the screen's middle: its title at the top with the close cross in the corner, the
  // description under it, the one action button at the bottom.
  const auto rectOf = [](lv::engine::Component* widget) {
    return widget->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  lv::engine::ui::Text* title = setting_page::MakeText("Title", at);
  title->SetFontSize(40);
  title->SetAlignment(ui::TextAnchor::MiddleCenter);
  // Offsets are from the middle of the screen. Read as centre and size, the title spans -380 to
  // 380 across and the cross 400 to 480, so they stay 20 apart. A wider title would run under the
  // cross.
  setting_page::Place(rectOf(title), {0.5f, 0.5f}, {0, 190}, {760, 70});
  panel->popupTitle = ITextTarget::Find(title->gameObject());
  panel->closeButton = setting_page::MakeButton("Close", at);
  setting_page::Place(rectOf(panel->closeButton), {0.5f, 0.5f}, {440, 200}, {80, 80});
  panel->descLabel = setting_page::MakeText("Description", at);
  panel->descLabel->SetFontSize(30);
  panel->descLabel->SetAlignment(ui::TextAnchor::MiddleCenter);
  panel->descLabel->SetHorizontalOverflow(ui::HorizontalWrapMode::Wrap);
  setting_page::Place(rectOf(panel->descLabel.Get()), {0.5f, 0.5f}, {0, 20}, {820, 220});
  panel->okButton = setting_page::MakeLabelledButton("Ok", "ok", at);
  setting_page::Place(rectOf(panel->okButton.Get()), {0.5f, 0.5f}, {0, -170}, {300, 90});
  return root;
}

// Hands over the builder function, not a built object; the address comes from the node, so the two
// must keep naming the same one.
void WeddingRegistrationPanel::RegisterTemplate() {
  lv::engine::PrefabRegistry::Register(PanelAddress(Node::WeddingRegistration), &WeddingRegistrationPanel::BuildTemplate);
}

}  // namespace Lumaville
