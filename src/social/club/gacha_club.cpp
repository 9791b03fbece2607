/*
 * Runs the club draw's screen from setup to prize. Initialize reads the cost record, fixes whether
 * this is the player's own club and binds the buttons. A pull button checks place and funds, asks
 * for confirmation, and Pull then sends a copy of gachaClubRequest, which the toggle and the
 * confirmed button filled in. A won answer updates the player's data first, then the display, and
 * the notice's confirmation sends the chat lines. Coroutines are static and take a lifetime token
 * beside the screen pointer, because the screen may close while they wait: the token has to be
 * tested after each wait, before the pointer is used.
 */
#include "social/club/gacha_club.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "content/item_icon_name.hpp"
#include "content/reward_view.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "base/json/enum_names.hpp"
#include "engine/rect_transform.hpp"
#include "engine/transform.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "net/response_error_type.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_display.hpp"
#include "player/wallet.hpp"
#include "social/club/club_manager.hpp"
#include "social/club/club_town.hpp"
#include "store/show_currency.hpp"
#include "town/detail_sheet_doors.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/overlay_ui_task_execute.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/popups/base_popup.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/labelled_button.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {

// The order matters: the cost record comes first because the prices, the icons and the ticket
// refresh all read it. When it is not found, initialized_ stays false, so a later call tries
// again, and the null gachaCostData makes the pull handlers return at once.
void GachaClub::Initialize() {
  if (initialized_) return;
  const GachaCostData* gacha = nullptr;
  if (!ClubTown::Database().GachaDataContainer().GetGachaDataById(BoxId, gacha) || gacha == nullptr) {
    lv::engine::Debug::LogWarning("GachaClub: no gacha " + std::string(BoxId));
    return;
  }
  initialized_ = true;
  gachaCostData = gacha;
  const std::string& clubId = ClubTown::Clubs().MyClubId();
  // Decided once, at setup, and read by CanPullHere on each tap. A player without a club has an
  // empty id, which must not count as a match with an empty last visited id.
  isSelfClub = !clubId.empty() && AreaData::LastVisitedClubId == clubId;
  // Outside the own club's room the pulls are refused: the screen says so before a tap does.
  if (lv::engine::ui::Text* note = permissionText.Get()) note->gameObject()->SetActive(!isSelfClub);
  if (Store::ShowCurrency* currency = showCurrency.Get()) currency->gameObject()->SetActive(true);
  // The request starts as a single pull paid in currency. The toggle later changes Multiple and
  // the confirmed button sets UseTicket; the box and club ids stay as set here.
  gachaClubRequest = GachaClubRequest{std::string(BoxId), clubId, false, 1};

  const lv::core::LifetimeToken alive = AliveToken();
  // Kept as a member so that UpdateAndShowReward can run it again after a ticket pull. It holds
  // the token because the stored function captures the screen by plain pointer.
  RefreshTicketAmount = [this, alive] {
    if (!alive || gachaCostData == nullptr) return;
    if (Store::ShowCurrency* currency = showCurrency.Get()) {
      currency->SetupShowCurrency(*gachaCostData, currentTicketAmount);
    } else {
      // Without a currency bar to set up, the count is read straight from the inventory, so the
      // check in OnClickTicketBuy still has a figure to compare.
      currentTicketAmount = PlayerData::Inventory.GetItemAmount(gachaCostData->TicketItemId);
    }
    // A gacha without a ticket item counts as zero tickets, whichever branch ran above; this has
    // to come after both.
    if (!gachaCostData->HasTicket()) currentTicketAmount = 0;
    if (gachaCostData->HasTicket()) {
      if (lv::engine::ui::Image* icon = ticketBuyIcon.Get()) {
        icon->SetSprite(ItemIconName(gachaCostData->TicketItemId));
      }
    }
  };
  RefreshTicketAmount();
  // The currency pull's price after the icon of the currency it is paid in.
  if (lv::engine::ui::Button* pull = moonBuyButton.Get()) {
    // The icon is found by its object name, so this string must match the one BuildTemplate gives
    // the child. If the names differ, the template's own sprite stays.
    if (lv::engine::Transform* icon = pull->transform()->Find("MoonIcon")) {
      if (auto* picture = icon->GetComponent<lv::engine::ui::Image>()) {
        picture->SetSprite(PopupParts::CurrencyIconName(std::string(lv::EnumName(gachaCostData->CurrencyType))));
      }
    }
  }
  // Shows the price of one pull, in step with the Multiple of 1 set in the request above.
  SetPriceText(gachaCostData->Cost, gachaCostData->TicketAmount);
  // Not awaited: the rest of the setup goes on while the club's count is being read.
  SetUpDetailButtons(alive, this).Forget();
  if (lv::engine::ui::Toggle* toggle = toggleMultiple.Get()) {
    // Clearing first leaves a single listener, so one flip of the toggle runs OnToggleValueChange
    // once.
    toggle->onValueChanged.RemoveAllListeners();
    toggle->onValueChanged.AddListener([this, alive](bool isOn) {
      if (alive) OnToggleValueChange(isOn);
    });
  }
  BindOnlyClick(moonBuyButton, [this, alive] {
    if (alive) OnClickMoonBuy();
  });
  BindOnlyClick(tickeyBuyButton, [this, alive] {
    if (alive) OnClickTicketBuy();
  });
}

// Binds the two information buttons after the club's count has been read, so the rate sheet does
// not open from here with a target that has not been loaded yet.
lv::engine::Task<void> GachaClub::SetUpDetailButtons(lv::core::LifetimeToken alive, GachaClub* self) {
  co_await RefreshGuaranteeTarget(alive, self);
  if (!alive) co_return;
  const std::string gachaId(BoxId);
  // The target is read at the tap, not copied at binding, so the sheet follows a count that
  // ShowGuaranteeTargetChanged refreshed later.
  BindOnlyClick(self->rateInfoButton, [self, alive, gachaId] {
    if (!alive) return;
    if (DetailSheetDoors* sheets = ClubTown::Door<DetailSheetDoors>()) {
      sheets->OpenDetailSheet(DetailSheet::GachaRate, OpenNodeParameters{gachaId, self->gachaCount.target}, nullptr);
    }
  });
  // Captures the gacha id alone and touches nothing of the screen, so it needs no lifetime test.
  BindOnlyClick(self->gauranteeTargetButton, [gachaId] {
    if (SceneNavigator* navigator = ClubTown::Navigator()) {
      navigator->GoTo(Node::GuaranteeTargetNotice, OpenNodeParameters{gachaId, true});
    }
  });
}

// The count waits in a local variable and moves into the screen after the token is tested; an
// answer for a closed screen is dropped.
lv::engine::Task<void> GachaClub::RefreshGuaranteeTarget(lv::core::LifetimeToken alive, GachaClub* self) {
  GachaMachineCount count = co_await ClubManager::GetOwnClubGachaCount(std::string(BoxId));
  if (alive) self->gachaCount = std::move(count);
}

void GachaClub::SetPriceText(std::int64_t moonPrice, std::int32_t ticketPrice) {
  if (lv::engine::ui::Text* text = moonPriceText.Get()) text->SetText(std::to_string(moonPrice));
  if (lv::engine::ui::Text* text = ticketPriceText.Get()) text->SetText(std::to_string(ticketPrice));
}

// Stores the pull count in the request, where the funds checks and the sending read it, and
// reprices both buttons from the single-pull costs. With a Cost of 50 and a TicketAmount of 1,
// switching on shows 500 and 10, and switching off brings back 50 and 1.
void GachaClub::OnToggleValueChange(bool isOn) {
  if (gachaCostData == nullptr) return;
  gachaClubRequest.Multiple = isOn ? MutipleTime : 1;
  SetPriceText(gachaCostData->Cost * gachaClubRequest.Multiple, gachaCostData->TicketAmount * gachaClubRequest.Multiple);
}

// More than a test: a refusal also shows the permission message, so callers return without adding
// one. Both a club membership and presence in that club's room are required.
bool GachaClub::CanPullHere() const {
  if (!ClubTown::Clubs().MyClubId().empty() && isSelfClub) return true;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_permission_gacha"));
  return false;
}

void GachaClub::OnClickMoonBuy() {
  // The checks run left to right and stop at the first failure, so a player outside the own club
  // gets the permission message and the wallet is not examined.
  if (gachaCostData == nullptr || !CanPullHere() || !IsEnoughMoon()) return;
  const lv::core::LifetimeToken alive = AliveToken();
  ConfirmBuy([this, alive] {
    if (!alive) return;
    // Set inside the confirmed action, so a cancelled popup leaves the request's payment choice as
    // it was.
    gachaClubRequest.UseTicket = false;
    SendRequestBuy();
  });
}

void GachaClub::OnClickTicketBuy() {
  if (gachaCostData == nullptr || !CanPullHere()) return;
  std::int32_t owned = 0;
  bool locked = false;
  if (!PlayerData::Inventory.IsItemAvailable(gachaCostData->TicketItemId, owned, locked, true, false)) return;
  // Kept in a member because UpdateAndShowReward hands the same figure to the currency bar after
  // the pull. With a TicketAmount of 1 and ten pulls the cost is 10: nine tickets end in the
  // popup, ten go on to the confirmation.
  totalTicketCost = gachaCostData->TicketAmount * gachaClubRequest.Multiple;
  if (currentTicketAmount < totalTicketCost) {
    NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("popup_not_enough_freegachaticket"));
    return;
  }
  const lv::core::LifetimeToken alive = AliveToken();
  ConfirmBuy([this, alive] {
    if (!alive) return;
    gachaClubRequest.UseTicket = true;
    SendRequestBuy();
  });
}

// Builds a price with one entry, the gacha's own currency, for the chosen number of pulls, and
// leaves the comparison to the wallet.
bool GachaClub::IsEnoughMoon() {
  if (gachaCostData == nullptr) return false;
  WalletData price;
  price[gachaCostData->CurrencyType] = gachaCostData->Cost * gachaClubRequest.Multiple;
  return PlayerHub::Wallet().IsEnoughWallet(price, true);
}

// Shared by both pull buttons. The action is stored in the popup and runs after this method has
// returned, which is why the callers' lambdas carry a lifetime token.
void GachaClub::ConfirmBuy(std::function<void()> pullAction) {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("menu_confirm");
  popup.message = LocalizationSystem::GetText("gacha_confirm");
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  popup.OnConfirm = std::move(pullAction);
  NavigatorState::ShowAlertPopup(std::move(popup));
}

// The request is passed by value, so the toggle cannot change a pull that is already on its way.
void GachaClub::SendRequestBuy() { Pull(AliveToken(), this, gachaClubRequest).Forget(); }

// The overlay covers the wait and comes off on success and failure alike, since the catch below
// lets no exception past it. Until the token is tested, only static services are used, not the
// screen.
lv::engine::Task<void> GachaClub::Pull(lv::core::LifetimeToken alive, GachaClub* self, GachaClubRequest request) {
  ClubTown::Overlays().ShowAlphaOverlay();
  // Starts as a failure: if the request throws, the reward set is still null and the error
  // Unknown, which leads to the general failure message below.
  std::pair<GachaClubResponse, ResponseErrorType> answer{{}, ResponseErrorType::Unknown};
  try {
    answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<GachaClubResponse, GachaClubRequest>(
        eNetworkApi::RpcGachaClub, std::move(request));
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
  ClubTown::Overlays().HideAlphaOverlay();
  // The presence of a reward set is what counts as success. The Inventory error gets its own
  // message about the club's full storage; other errors share one text. The message appears even
  // if the screen has closed, while lastReport needs the living screen.
  if (!answer.first.rewardSet) {
    NavigatorState::ShowMessagePopup(
        LocalizationSystem::GetText(answer.second == ResponseErrorType::Inventory ? "inventory_club_full" : "noti_gacha_failed"));
    if (alive) self->lastReport = "Club gacha: the pull failed";
    co_return;
  }
  // The pull has gone through although the screen is gone, so the player's data still takes the
  // answer; the reward display, the notice and the analytics event are left out.
  if (!alive) {
    PlayerData::UpdatePlayerInfoData(std::move(answer.first.playerInfo), answer.first.rewardSet);
    co_return;
  }
  self->UpdateAndShowReward(std::move(answer.first));
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::Club),
                                     FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventCountType::GachaClub));
}

void GachaClub::UpdateAndShowReward(GachaClubResponse answer) {
  // A shared copy is kept because both the data update and the reward display need the set.
  const std::shared_ptr<RewardSetData> rewardSet = answer.rewardSet;
  // Must precede the refreshes below: RefreshTicketAmount may read the inventory, which should
  // already hold the result of this pull.
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  if (gachaClubRequest.UseTicket) {
    if (Store::ShowCurrency* currency = showCurrency.Get()) currency->ShowLastestTicket(totalTicketCost, true);
    if (RefreshTicketAmount) RefreshTicketAmount();
  } else if (Store::ShowCurrency* currency = showCurrency.Get()) {
    currency->ShowLastestPlayerCurrency(true);
  }
  lastReport = "Club gacha: won";
  // Appends one part per prize, for example "Club gacha: won item_a x2 item_b x1". It reads the
  // rewards before the next statement moves them away.
  for (const BaseReward& reward : answer.rewards) lastReport += " " + reward.itemId + " x" + std::to_string(reward.amount);
  ShowRewardNotify(std::move(answer.rewards));
}

// The chat lines hang on this notice's confirmation, so without a navigator neither the notice nor
// the lines appear. The rewards are copied into both lambdas because they run after this call has
// ended.
void GachaClub::ShowRewardNotify(std::vector<BaseReward> rewards) {
  SceneNavigator* navigator = ClubTown::Navigator();
  if (navigator == nullptr) return;
  const lv::core::LifetimeToken alive = AliveToken();
  navigator->GoToNode(
      Node::RewardNotify,
      [this, alive, rewards](NavigationNode* node) {
        // The navigator hands over a general node; one that is not a RewardNotify is left alone.
        auto* notice = dynamic_cast<RewardNotify*>(node);
        if (notice == nullptr) return;
        notice->SetData(rewards);
        notice->ShowEffectByFinalRewards(rewards);
        notice->AppendOnConfirm([this, alive, rewards] {
          if (alive) ShowRewardNotiAndSendClubLog(rewards);
        });
      },
      false, true, OpenNodeParameters{true});
}

// Sends one activity per prize, its values in the order player name, item name, amount, and shows
// that prize's own notification. The guarantee target is read again just for a gacha with several
// guaranteed items, where it can change.
void GachaClub::ShowRewardNotiAndSendClubLog(const std::vector<BaseReward>& rewards) {
  for (const BaseReward& reward : rewards) {
    ClubManager::SendClubChatActivity(
        ClubActivityAction::gacha,
        std::vector<ActivityValue>{PlayerData::Name, reward.GetItemName(), static_cast<std::int64_t>(reward.amount)});
    ShowRewardNotification(reward);
  }
  if (ClubTown::Database().GachaDataContainer().IsGachaHasMultipleGuaranteeItems(BoxId)) {
    ShowGuaranteeTargetChanged(AliveToken(), this).Forget();
  }
}

lv::engine::Task<void> GachaClub::ShowGuaranteeTargetChanged(lv::core::LifetimeToken alive, GachaClub* self) {
  // A copy, not a reference: the refresh replaces the whole gachaCount, and the old target is
  // needed for the comparison.
  const std::string before = self->gachaCount.target;
  co_await RefreshGuaranteeTarget(alive, self);
  // The token is tested first, so the screen's count is not touched after closing. An unchanged
  // target ends without an alert.
  if (!alive || self->gachaCount.target == before) co_return;
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("alert");
  alert.message = LocalizationSystem::GetText("gacha_guarantee_reset");
  alert.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(alert));
}

// The machine's screen on the 1920 x 1080 canvas, clear of the HUD's right column: its title and the
// rate and prize buttons at the top left, the close cross and under it the wallet and tickets at the
// top right; the machine in the middle; along the bottom the ten-pull toggle and the two pull
// buttons, each with its price (the ticket's with the ticket's icon).
lv::engine::GameObject* GachaClub::BuildTemplate() {
  namespace ui = lv::engine::ui;
  // The width the HUD's side buttons take at the screen's right.
  constexpr float kHudColumn = 260;
  const auto rectOf = [](lv::engine::Component* widget) {
    return widget->gameObject()->GetComponent<lv::engine::RectTransform>();
  };
  // The label runs from left to 20 units before the end of a button 300 wide: with left at 110 it
  // is 170 wide and ends at 280. The 300 repeats the width given to both pull buttons, so change
  // them together.
  const auto priceOn = [&](ui::Button* button, const std::string& name, float left) {
    ui::Text* price = setting_page::MakeText(name, button->transform());
    setting_page::Place(rectOf(price), {0, 0.5f}, {left, 0}, {300 - left - 20, 70});
    price->SetFontSize(36);
    price->SetAlignment(ui::TextAnchor::MiddleLeft);
    return price;
  };
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::GachaClub)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* screen = root->AddComponent<GachaClub>();
  lv::engine::Transform* at = root->transform();
  ui::Text* title = setting_page::MakeKeyText("Title", "gacha", at, 48);
  title->SetAlignment(ui::TextAnchor::MiddleLeft);
  setting_page::Place(rectOf(title), {0, 1}, {40, -24}, {700, 80});
  screen->closeButton = setting_page::MakeButton("Close", at);
  // Offsets from the top right corner: 260 for the HUD column plus a margin of 20 puts the cross
  // 280 units in from the edge. The currency bar below uses the same offset to stay aligned.
  setting_page::Place(rectOf(screen->closeButton), {1, 1}, {-kHudColumn - 20, -24}, {90, 90});
  screen->showCurrency = Store::ShowCurrency::BuildBar(at, true);
  setting_page::Place(rectOf(screen->showCurrency.Get()), {1, 1}, {-kHudColumn - 20, -130}, {520, 70});
  // The machine, and under it who may pull it here.
  lv::engine::GameObject* machine = lv::engine::GameObject::Create("Machine", at);
  setting_page::Place(machine->AddComponent<lv::engine::RectTransform>(), {0.5f, 0.5f}, {-130, 60}, {320, 320});
  auto* machinePicture = machine->AddComponent<ui::Image>();
  machinePicture->SetSprite("icon_gachapon");
  machinePicture->SetRaycastTarget(false);
  screen->permissionText = setting_page::MakeKeyText("Permission", "club_permission_gacha", at, 30);
  setting_page::Place(rectOf(screen->permissionText.Get()), {0.5f, 0.5f}, {-130, -160}, {1100, 60});
  screen->permissionText->SetAlignment(ui::TextAnchor::MiddleCenter);
  // Hidden until Initialize knows whether the player stands in the own club.
  screen->permissionText->gameObject()->SetActive(false);
  screen->rateInfoButton = setting_page::MakeButton("RateInfo", at);
  // The rates' button shows the information icon.
  screen->rateInfoButton->GetComponent<ui::Image>()->SetSprite("Info");
  setting_page::Place(rectOf(screen->rateInfoButton.Get()), {0, 1}, {40, -124}, {90, 90});
  screen->gauranteeTargetButton =
      setting_page::MakeLabelledButton("GuaranteeTarget", "gacha_iap_guarantee_list", at, 26);
  setting_page::Place(rectOf(screen->gauranteeTargetButton.Get()), {0, 1}, {150, -124}, {320, 90});
  lv::engine::GameObject* toggle = lv::engine::GameObject::Create("ToggleMultiple", at);
  auto* toggleRect = toggle->AddComponent<lv::engine::RectTransform>();
  setting_page::Place(toggleRect, {0.5f, 0}, {-560, 60}, {360, 90});
  auto* box = toggle->AddComponent<ui::Image>();
  box->SetColor({0.55f, 0.8f, 0.45f, 1});
  screen->toggleMultiple = toggle->AddComponent<ui::Toggle>();
  // The coloured box is the toggle's face, while the tick set further down is the graphic that
  // follows its on and off state.
  screen->toggleMultiple->SetTargetGraphic(box);
  // A box at the toggle's left, ticked while ten pulls are chosen; the words beside it.
  lv::engine::GameObject* tickBox = lv::engine::GameObject::Create("TickBox", toggle->transform());
  setting_page::Place(tickBox->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {16, 0}, {58, 58});
  auto* tickFace = tickBox->AddComponent<ui::Image>();
  tickFace->SetColor({0.96f, 0.97f, 0.93f, 1});
  tickFace->SetRaycastTarget(false);
  ui::Text* tick = setting_page::MakeText("Tick", tickBox->transform());
  setting_page::Fill(rectOf(tick));
  tick->SetText("\u2713");
  tick->SetFontSize(44);
  tick->SetColor({0.15f, 0.55f, 0.2f, 1});
  tick->SetAlignment(ui::TextAnchor::MiddleCenter);
  tick->SetRaycastTarget(false);
  screen->toggleMultiple->SetGraphic(tick);
  ui::Text* multiple = setting_page::MakeKeyText("Label", "gacha_club_multiple", toggle->transform(), 26);
  // The tick box spans 16 to 74, so the words start 12 units after it and end at 346, inside the
  // toggle's width of 360.
  setting_page::Place(rectOf(multiple), {0, 0.5f}, {86, 0}, {260, 80});
  multiple->SetAlignment(ui::TextAnchor::MiddleLeft);
  screen->moonBuyButton = setting_page::MakeButton("MoonBuy", at);
  setting_page::Place(rectOf(screen->moonBuyButton.Get()), {0.5f, 0}, {-170, 50}, {300, 110});
  // Initialize looks this child up by name to give it the icon of the gacha's real currency; the
  // sprite set here serves until then.
  lv::engine::GameObject* moonIcon = lv::engine::GameObject::Create("MoonIcon", screen->moonBuyButton->transform());
  setting_page::Place(moonIcon->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {20, 0}, {70, 70});
  auto* moon = moonIcon->AddComponent<ui::Image>();
  moon->SetRaycastTarget(false);
  moon->SetSprite(PopupParts::CurrencyIconName("currency02"));
  screen->moonPriceText = priceOn(screen->moonBuyButton.Get(), "MoonPrice", 110);
  screen->tickeyBuyButton = setting_page::MakeButton("TicketBuy", at);
  // The two pull buttons sit 340 apart and are 300 wide, which leaves 40 between them.
  setting_page::Place(rectOf(screen->tickeyBuyButton.Get()), {0.5f, 0}, {170, 50}, {300, 110});
  lv::engine::GameObject* icon = lv::engine::GameObject::Create("TicketIcon", screen->tickeyBuyButton->gameObject()->transform());
  setting_page::Place(icon->AddComponent<lv::engine::RectTransform>(), {0, 0.5f}, {20, 0}, {70, 70});
  screen->ticketBuyIcon = icon->AddComponent<ui::Image>();
  screen->ticketBuyIcon->SetRaycastTarget(false);
  screen->ticketPriceText = priceOn(screen->tickeyBuyButton.Get(), "TicketPrice", 110);
  return root;
}

void GachaClub::RegisterScene(lv::engine::SceneManager& scenes) {
  // The scene takes the same node name that BuildTemplate gives its root object, so the two agree
  // as long as both use NodeName.
  scenes.RegisterScene(std::string(NodeName(Node::GachaClub)), [](lv::engine::Scene&) { BuildTemplate(); });
}

}  // namespace Lumaville
