/*
 * Runs the protection panel from reading the floors to buying protection for one. Initialize loads
 * a new SecurityData under the overlay, then sizes the grid, binds the segment tabs and opens the
 * first segment. A change of segment or a completed purchase destroys the floor buttons and builds
 * them again from securityData, so selectedButton is cleared with them. A purchase runs from
 * OnBuyPressed through the confirmation and BuyService to the success popup, whose OK leads back
 * to OnPurchaseComplete.
 */
#include "room/protection/tarn_security_house_panel.hpp"
#include "room/room_town.hpp"
#include "ui_state/navigator_state.hpp"

#include <exception>
#include <utility>

#include "core/config.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "core/ui_layout_group_utils.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/layout.hpp"
#include "net/network_api.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "room/protection/security_records.hpp"
#include "localization/localization_system.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui_state/popup_manager.hpp"
#include "ui/widgets/button_binding.hpp"

namespace Lumaville::TarnSecurity {

using lv::engine::Debug;
using lv::engine::GameObject;

namespace {

std::string SegmentText(SecurityType type) { return LocalizationSystem::GetText(SecurityTypeName(type)); }

lv::engine::ui::Button* MakeButton(const char* name, lv::engine::Transform* parent) {
  GameObject* object = GameObject::Create(name, parent);
  object->AddComponent<lv::engine::RectTransform>();
  return object->AddComponent<lv::engine::ui::Button>();
}

}  // namespace

// ---- PurchaseSecurity

void PurchaseSecurity::ShowConfirmBuyService(const SecurityButtonData& data) {
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat("tarn_confirm_buy", SegmentText(data.securityType), data.Floor);
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  PurchaseSecurity* self = this;
  // data is captured by copy: the argument refers to the selected button's own data, and that
  // button may be destroyed while the popup is open. The purchase is thus for the floor as it was
  // when the popup opened.
  popup.OnConfirm = [self, data] {
    RoomTown::Overlays().ExecuteWithAlphaOverlayVoid([self, data] { return self->BuyService(data); });
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// Takes the data by value, so the coroutine keeps its own copy across its waits. The local checks
// run before the request, and the first that fails ends the purchase with nothing sent.
lv::engine::Task<void> PurchaseSecurity::BuyService(SecurityButtonData data) {
  // Run from the confirmation's button: the confirmation hides once the action returns, and would
  // take a popup shown before then with it.
  co_await lv::engine::NextFrame();
  if (!data.Cost) {
    Debug::LogWarning("[PurchaseSecurity] The floor has no price: nothing is bought");
    co_return;
  }
  CurrencyType currency = CurrencyType::currency00;
  // The price must be of class "currency" and its itemId must match a CurrencyType name exactly; a
  // price in items is refused here.
  if (data.Cost->rewardClass != "currency" || !lv::json::detail::EnumTable<CurrencyType>::FindExact(data.Cost->itemId)) {
    Debug::LogError("[PurchaseSecurity] The floor's price is in no known currency: " + data.Cost->itemId);
    PopupManager::ShowMessagePopup(PopupMessageType::RequestFailed);
    co_return;
  }
  // The purchase button already requires the licence, but its state dates from the last refresh
  // and the inventory may have changed since.
  if (!SecurityData::IsPassedCondition()) {
    Wallet::ShowNotEnoughTicket(std::string(SecurityData::ConditionItemId));
    co_return;
  }
  if (!PlayerHub::Wallet().IsEnoughWallet(*data.Cost, currency, true)) co_return;
  // Carries the owner's id and the area id; the price is not passed along.
  PurchaseProtect request{SecurityData::GetRoomId(data.securityType), data.AreaId};
  RpcOutcome<PurchaseProtectResponse> answer =
      co_await NetworkService::_SendRpcAsyncCommon<PurchaseProtectResponse>(eNetworkApi::RpcAreaPurchaseProtect, request, true);
  // A failed answer stops here: the player's data stays as it is, no success popup opens and the
  // panel is not told, so the floor keeps its old end.
  if (!answer.success) co_return;
  // The player's data takes the answer before the wallet display is refreshed, and that refresh
  // happens just when the answer brought a reward set.
  PlayerData::UpdatePlayerInfoData(answer.result.playerInfo, answer.result.rewardSet);
  if (answer.result.rewardSet) RewardSetDisplay::UpdateWallet(*answer.result.rewardSet);
  co_await lv::engine::NextFrame();
  ShowPopupBuyComplete(answer.result.areaInfo, data.securityType, data.Floor);
  // Logged once the success popup has been requested, without waiting for its OK.
  FirebaseAnalyticsManager::LogEventShopTarn(std::string(SecurityTypeName(data.securityType)), data.Floor,
                                             Wallet::CurrencyName(currency), data.Cost->amount);
}

void PurchaseSecurity::ShowPopupBuyComplete(const RoomData& roomData, SecurityType type, int floor) {
  UIAlertPopupData popup;
  popup.message = LocalizationSystem::GetTextFormat("tarn_buy_success", SegmentText(type), floor);
  popup.confirm = LocalizationSystem::GetText("ok");
  // The popup gets its own copies of the callback and the floor, so its OK does not reach back
  // into this object. The panel's floors change on that OK, not when the answer arrives.
  std::function<void(const RoomData&)> complete = onPurchaseComplete;
  popup.OnConfirm = [complete, roomData] {
    if (complete) complete(roomData);
  };
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// ---- TarnSecurityHousePanel

TarnSecurityHousePanel::TarnSecurityHousePanel() {
  // One price per segment, shared by all its floors.
  costs[SecurityType::map_myroom] = Config::ProtectRoomCost();
  costs[SecurityType::map_coupleroom] = Config::ProtectMarryCost();
}

// Points into the selected button's ButtonData, so it is valid only until ResetButtons destroys
// that button. Null when nothing is selected.
const SecurityButtonData* TarnSecurityHousePanel::SelectedData() const {
  return selectedButton ? &selectedButton->ButtonData : nullptr;
}

void TarnSecurityHousePanel::Initialize() {
  const lv::engine::Ref<TarnSecurityHousePanel> self(this);
  // InitializeAsync is static and takes the Ref by value, so the running coroutine holds no bare
  // pointer to a panel that may close during the read.
  RoomTown::Overlays().ExecuteWithAlphaOverlayVoid([self] { return InitializeAsync(self); });
}

lv::engine::Task<void> TarnSecurityHousePanel::InitializeAsync(lv::engine::Ref<TarnSecurityHousePanel> self) {
  TarnSecurityHousePanel* panel = self.Get();
  if (panel == nullptr) co_return;
  panel->securityButtons.clear();
  // A new object for each read, which also identifies the read in the check after the wait.
  panel->securityData = std::make_shared<SecurityData>();
  panel->purchaseSecurity = std::make_unique<PurchaseSecurity>([self](const RoomData& roomData) {
    if (TarnSecurityHousePanel* target = self.Get()) target->OnPurchaseComplete(roomData);
  });
  if (auto* buy = panel->purchaseButton.Get()) {
    BindOnlyClick(buy, [self] {
      if (TarnSecurityHousePanel* target = self.Get()) target->OnBuyPressed();
    });
  }
  // The times being read stay alive with this read, whether the panel closes meanwhile or reads
  // them again; only the panel's present read fills it.
  const std::shared_ptr<SecurityData> data = panel->securityData;
  co_await data->InitializeAsync();
  panel = self.Get();
  // If Initialize runs again while a first read waits, securityData already points to the second
  // object; the first read then returns here and the second one fills the panel.
  if (panel == nullptr || panel->securityData != data) co_return;
  panel->SetGridSize();
  panel->InitMenuButton();
  // Set last, when the tabs are bound and the first segment's floors are built.
  panel->ready_ = true;
}

void TarnSecurityHousePanel::SetGridSize() {
  lv::engine::RectTransform* container = itemContainerTransform.Get();
  if (container == nullptr || gridLayoutGroup.Get() == nullptr) return;
  UILayoutGroupUtils::SetGridSize(gridLayoutGroup.Get(), 2, 5, 20, 10, container->rect());
}

void TarnSecurityHousePanel::InitMenuButton() {
  const lv::engine::Ref<TarnSecurityHousePanel> self(this);
  // Tabs and segments are paired by position and the shorter list sets the end: with three tabs
  // and two segments the third tab stays unbound.
  for (std::size_t i = 0; i < menuButtons.size() && i < protectSegments.size(); ++i) {
    lv::engine::ui::Button* tab = menuButtons[i].Get();
    if (tab == nullptr) continue;
    const SecurityType type = protectSegments[i];
    BindOnlyClick(tab, [self, type] {
      if (TarnSecurityHousePanel* panel = self.Get()) panel->OnChangeProtectSegment(type);
    });
  }
  // Opens the first segment even if its tab is missing.
  if (!protectSegments.empty()) OnChangeProtectSegment(protectSegments.front());
}

void TarnSecurityHousePanel::OnChangeProtectSegment(SecurityType type) {
  currentType = type;
  RefillSecurityButtons(type);
}

void TarnSecurityHousePanel::ResetButtons() {
  for (const auto& ref : securityButtons) {
    if (SecurityButton* button = ref.Get()) {
      // Stops the countdown before the object goes.
      button->Dispose();
      // Destroyed at once rather than later, so the old floors are out of the grid when a refill
      // adds the new ones.
      GameObject::DestroyImmediate(button->gameObject());
    }
  }
  securityButtons.clear();
  selectedButton = nullptr;
  // With no selection left, this disables the purchase button until a floor is selected again.
  SetActivePurchaseButton();
}

void TarnSecurityHousePanel::RefillSecurityButtons(SecurityType type) {
  ResetButtons();
  const SecurityTimeMap* times = securityData ? securityData->TryGetSecurityTimes(type) : nullptr;
  // A segment without stored floors stays an empty grid with the purchase button disabled.
  if (times == nullptr) return;
  const auto cost = costs.find(type);
  lv::engine::Transform* parent = itemContainerTransform ? itemContainerTransform->transform() : transform();
  const lv::engine::Ref<TarnSecurityHousePanel> self(this);
  // The floor number is the position in the stored order, not a stored value: three areas become
  // floors 1, 2 and 3.
  int floor = 1;
  for (const auto& [areaId, endAt] : *times) {
    SecurityButton* button = SecurityButton::Create(parent);
    SecurityButtonData data;
    data.securityType = type;
    data.Floor = floor;
    data.OnSelcet = [self](SecurityButton* selected) {
      if (TarnSecurityHousePanel* panel = self.Get()) panel->OnSelectSecurityButton(selected);
    };
    // Without a price for the segment, its floors can be selected but not bought.
    data.Cost = cost == costs.end() ? std::nullopt : cost->second;
    data.EndAt = endAt;
    data.AreaId = areaId;
    // Set before Initialize, which may start the countdown. The purchase button reflects the
    // selected floor alone, so the end of another floor's protection leaves it unchanged.
    button->onProtectionEnded = [self](SecurityButton* ended) {
      TarnSecurityHousePanel* panel = self.Get();
      if (panel != nullptr && panel->selectedButton == ended) panel->SetActivePurchaseButton();
    };
    button->Initialize(std::move(data));
    securityButtons.emplace_back(button);
    ++floor;
  }
  if (!securityButtons.empty()) {
    // Selected after the loop, when the list is complete. The call comes back through OnSelcet to
    // OnSelectSecurityButton, which sets selectedButton and the purchase button.
    if (SecurityButton* first = securityButtons.front().Get()) first->Select();
  }
}

void TarnSecurityHousePanel::OnSelectSecurityButton(SecurityButton* button) {
  if (button == nullptr) return;
  // SecurityButton::Select has already switched the highlight on, so passing the same button
  // through DeSelect below would switch it off again.
  if (button == selectedButton) {
    SetActivePurchaseButton();
    return;
  }
  if (selectedButton != nullptr) selectedButton->DeSelect();
  selectedButton = button;
  SetActivePurchaseButton();
}

void TarnSecurityHousePanel::SetActivePurchaseButton() {
  lv::engine::ui::Button* buy = purchaseButton.Get();
  if (buy == nullptr) return;
  const SecurityButtonData* data = SelectedData();
  // Buyable means a floor is selected, it has a price, its protection is not running and the
  // player holds the licence.
  buy->SetInteractable(data != nullptr && data->Cost.has_value() && !SecurityData::IsActive(data->EndAt) &&
                       SecurityData::IsPassedCondition());
}

void TarnSecurityHousePanel::OnBuyPressed() {
  const SecurityButtonData* data = SelectedData();
  if (data == nullptr || !purchaseSecurity) return;
  purchaseSecurity->ShowConfirmBuyService(*data);
}

void TarnSecurityHousePanel::OnPurchaseComplete(const RoomData& roomData) {
  const SecurityButtonData* data = SelectedData();
  if (data == nullptr || !securityData) return;
  const SecurityType type = data->securityType;
  // Type, area id and floor number are copied out because the refill below destroys the button
  // that data points into.
  const std::string areaId = data->AreaId;
  const int floor = data->Floor;
  // Must come before the refill, which reads the ends from securityData.
  securityData->UpdateTime(roomData, type, areaId);
  RefillSecurityButtons(type);
  // The bought floor stays the selected one.
  for (const auto& ref : securityButtons) {
    SecurityButton* button = ref.Get();
    if (button != nullptr && button->ButtonData.Floor == floor) {
      // The refill has just selected floor 1. If floor 3 was selected before, this selects it
      // again and the panel's handler deselects floor 1.
      button->Select();
      break;
    }
  }
}

void TarnSecurityHousePanel::OnClose() {
  // The countdowns are stopped here, without waiting for the buttons to be destroyed.
  for (const auto& ref : securityButtons) {
    if (SecurityButton* button = ref.Get()) button->Dispose();
  }
  NavigationScene::OnClose();
}

void TarnSecurityHousePanel::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::TarnSecurityHouse)), [](lv::engine::Scene&) {
    GameObject* root = GameObject::Create("TarnSecurityHouse");
    root->AddComponent<lv::engine::RectTransform>();
    auto* panel = root->AddComponent<TarnSecurityHousePanel>();
    lv::engine::Transform* at = root->transform();
    panel->closeButton = MakeButton("Close", at);
    GameObject* grid = GameObject::Create("ItemContainer", at);
    panel->itemContainerTransform = grid->AddComponent<lv::engine::RectTransform>();
    panel->gridLayoutGroup = grid->AddComponent<lv::engine::ui::GridLayoutGroup>();
    GameObject* menu = GameObject::Create("MenuButtons", at);
    menu->AddComponent<lv::engine::RectTransform>();
    panel->menuButtonContainer = menu->transform();
    // Tabs are created in the order of protectSegments, on which the pairing by position in
    // InitMenuButton rests.
    for (SecurityType type : panel->protectSegments) {
      // MakeButton needs a null-terminated name, which a string_view does not promise; the
      // temporary string lasts until the call is done.
      panel->menuButtons.emplace_back(MakeButton(std::string(SecurityTypeName(type)).c_str(), menu->transform()));
    }
    panel->purchaseButton = MakeButton("Purchase", at);
    // Stays disabled while the floors are being read; selecting a floor decides its state.
    panel->purchaseButton->SetInteractable(false);
  });
}

}  // namespace Lumaville::TarnSecurity
