#include "social/club/gacha_club.hpp"

#include <exception>
#include <memory>
#include <utility>

#include "app/detail/common_detail_panel.hpp"
#include "content/reward_view.hpp"
#include "content/sprite_loader.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/game_database.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/scene_manager.hpp"
#include "engine/rect_transform.hpp"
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
#include "store/show_currency.hpp"
#include "ui/navigation/node.hpp"
#include "ui/navigation/scene_navigator.hpp"
#include "ui/widgets/button_binding.hpp"
#include "ui/widgets/reward_notify.hpp"
#include "ui/widgets/setting_page_widgets.hpp"
#include "ui_state/navigator_state.hpp"
#include "ui_state/popup_manager.hpp"
#include "world/areas/area_data.hpp"

namespace Lumaville {

void GachaClub::Initialize() {
  if (initialized_) return;
  const GachaCostData* gacha = nullptr;
  if (!GameDatabase::Instance().GachaDataContainer().GetGachaDataById(BoxId, gacha) || gacha == nullptr) {
    lv::engine::Debug::LogWarning("GachaClub: no gacha " + std::string(BoxId));
    return;
  }
  initialized_ = true;
  gachaCostData = gacha;
  const std::string& clubId = ClubManager::Instance().MyClubId();
  isSelfClub = !clubId.empty() && AreaData::LastVisitedClubId == clubId;
  gachaClubRequest = GachaClubRequest{std::string(BoxId), clubId, false, 1};

  const lv::core::LifetimeToken alive = AliveToken();
  RefreshTicketAmount = [this, alive] {
    if (!alive || gachaCostData == nullptr) return;
    if (Store::ShowCurrency* currency = showCurrency.Get()) {
      currency->SetupShowCurrency(*gachaCostData, currentTicketAmount);
    } else {
      currentTicketAmount = PlayerData::Inventory.GetItemAmount(gachaCostData->TicketItemId);
    }
    if (!gachaCostData->HasTicket()) currentTicketAmount = 0;
    if (gachaCostData->HasTicket()) {
      if (lv::engine::ui::Image* icon = ticketBuyIcon.Get()) {
        const SpriteLoader::Sprite sprite = SpriteLoader::LoadItemIcon(gachaCostData->TicketItemId);
        icon->SetSprite(sprite ? sprite->name() : std::string());
      }
    }
  };
  RefreshTicketAmount();
  SetPriceText(gachaCostData->Cost, gachaCostData->TicketAmount);
  SetUpDetailButtons(alive, this).Forget();
  if (lv::engine::ui::Toggle* toggle = toggleMultiple.Get()) {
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

lv::engine::Task<void> GachaClub::SetUpDetailButtons(lv::core::LifetimeToken alive, GachaClub* self) {
  co_await RefreshGuaranteeTarget(alive, self);
  if (!alive) co_return;
  const std::string gachaId(BoxId);
  BindOnlyClick(self->rateInfoButton, [self, alive, gachaId] {
    if (!alive) return;
    CommonDetailPanel::Display(CommonDetailPanel::eDetailModule::GachaRate, OpenNodeParameters{gachaId, self->gachaCount.target});
  });
  BindOnlyClick(self->gauranteeTargetButton, [gachaId] {
    if (SceneNavigator* navigator = SceneNavigator::Instance()) {
      navigator->GoTo(Node::GuaranteeTargetNotice, OpenNodeParameters{gachaId, true});
    }
  });
}

lv::engine::Task<void> GachaClub::RefreshGuaranteeTarget(lv::core::LifetimeToken alive, GachaClub* self) {
  GachaMachineCount count = co_await ClubManager::GetOwnClubGachaCount(std::string(BoxId));
  if (alive) self->gachaCount = std::move(count);
}

void GachaClub::SetPriceText(std::int64_t moonPrice, std::int32_t ticketPrice) {
  if (lv::engine::ui::Text* text = moonPriceText.Get()) text->SetText(std::to_string(moonPrice));
  if (lv::engine::ui::Text* text = ticketPriceText.Get()) text->SetText(std::to_string(ticketPrice));
}

void GachaClub::OnToggleValueChange(bool isOn) {
  if (gachaCostData == nullptr) return;
  gachaClubRequest.Multiple = isOn ? MutipleTime : 1;
  SetPriceText(gachaCostData->Cost * gachaClubRequest.Multiple, gachaCostData->TicketAmount * gachaClubRequest.Multiple);
}

bool GachaClub::CanPullHere() const {
  if (!ClubManager::Instance().MyClubId().empty() && isSelfClub) return true;
  NavigatorState::ShowMessagePopup(LocalizationSystem::GetText("club_permission_gacha"));
  return false;
}

void GachaClub::OnClickMoonBuy() {
  if (gachaCostData == nullptr || !CanPullHere() || !IsEnoughMoon()) return;
  const lv::core::LifetimeToken alive = AliveToken();
  ConfirmBuy([this, alive] {
    if (!alive) return;
    gachaClubRequest.UseTicket = false;
    SendRequestBuy();
  });
}

void GachaClub::OnClickTicketBuy() {
  if (gachaCostData == nullptr || !CanPullHere()) return;
  std::int32_t owned = 0;
  bool locked = false;
  if (!PlayerData::Inventory.IsItemAvailable(gachaCostData->TicketItemId, owned, locked, true, false)) return;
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

bool GachaClub::IsEnoughMoon() {
  if (gachaCostData == nullptr) return false;
  WalletData price;
  price[gachaCostData->CurrencyType] = gachaCostData->Cost * gachaClubRequest.Multiple;
  return PlayerHub::Wallet().IsEnoughWallet(price, true);
}

void GachaClub::ConfirmBuy(std::function<void()> pullAction) {
  UIAlertPopupData popup;
  popup.title = LocalizationSystem::GetText("menu_confirm");
  popup.message = LocalizationSystem::GetText("gacha_confirm");
  popup.confirm = LocalizationSystem::GetText("ok");
  popup.cancel = LocalizationSystem::GetText("cancel");
  popup.OnConfirm = std::move(pullAction);
  NavigatorState::ShowAlertPopup(std::move(popup));
}

void GachaClub::SendRequestBuy() { Pull(AliveToken(), this, gachaClubRequest).Forget(); }

lv::engine::Task<void> GachaClub::Pull(lv::core::LifetimeToken alive, GachaClub* self, GachaClubRequest request) {
  NavigatorState::ShowAlphaOverlay();
  std::pair<GachaClubResponse, ResponseErrorType> answer{{}, ResponseErrorType::Unknown};
  try {
    answer = co_await NetworkService::SendAndReceiveRpcAsyncAndGetResponse<GachaClubResponse, GachaClubRequest>(
        eNetworkApi::RpcGachaClub, std::move(request));
  } catch (...) {
    lv::engine::Debug::LogException(std::current_exception());
  }
  NavigatorState::HideAlphaOverlay();
  if (!answer.first.rewardSet) {
    NavigatorState::ShowMessagePopup(
        LocalizationSystem::GetText(answer.second == ResponseErrorType::Inventory ? "inventory_club_full" : "noti_gacha_failed"));
    if (alive) self->lastReport = "Club gacha: the pull failed";
    co_return;
  }
  if (!alive) {
    PlayerData::UpdatePlayerInfoData(std::move(answer.first.playerInfo), answer.first.rewardSet);
    co_return;
  }
  self->UpdateAndShowReward(std::move(answer.first));
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventType::Club),
                                     FirebaseAnalyticsManager::Name(FirebaseAnalyticsManager::EventCountType::GachaClub));
}

void GachaClub::UpdateAndShowReward(GachaClubResponse answer) {
  const std::shared_ptr<RewardSetData> rewardSet = answer.rewardSet;
  PlayerData::UpdatePlayerInfoData(std::move(answer.playerInfo), rewardSet);
  if (rewardSet) RewardSetDisplay::ShowRewardFromData(*rewardSet);
  if (gachaClubRequest.UseTicket) {
    if (Store::ShowCurrency* currency = showCurrency.Get()) currency->ShowLastestTicket(totalTicketCost, true);
    if (RefreshTicketAmount) RefreshTicketAmount();
  } else if (Store::ShowCurrency* currency = showCurrency.Get()) {
    currency->ShowLastestPlayerCurrency(true);
  }
  lastReport = "Club gacha: won";
  for (const BaseReward& reward : answer.rewards) lastReport += " " + reward.itemId + " x" + std::to_string(reward.amount);
  ShowRewardNotify(std::move(answer.rewards));
}

void GachaClub::ShowRewardNotify(std::vector<BaseReward> rewards) {
  SceneNavigator* navigator = SceneNavigator::Instance();
  if (navigator == nullptr) return;
  const lv::core::LifetimeToken alive = AliveToken();
  navigator->GoToNode(
      Node::RewardNotify,
      [this, alive, rewards](NavigationNode* node) {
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

void GachaClub::ShowRewardNotiAndSendClubLog(const std::vector<BaseReward>& rewards) {
  for (const BaseReward& reward : rewards) {
    ClubManager::SendClubChatActivity(
        ClubActivityAction::gacha,
        std::vector<ActivityValue>{PlayerData::Name, reward.GetItemName(), static_cast<std::int64_t>(reward.amount)});
    ShowRewardNotification(reward);
  }
  if (GameDatabase::Instance().GachaDataContainer().IsGachaHasMultipleGuaranteeItems(BoxId)) {
    ShowGuaranteeTargetChanged(AliveToken(), this).Forget();
  }
}

lv::engine::Task<void> GachaClub::ShowGuaranteeTargetChanged(lv::core::LifetimeToken alive, GachaClub* self) {
  const std::string before = self->gachaCount.target;
  co_await RefreshGuaranteeTarget(alive, self);
  if (!alive || self->gachaCount.target == before) co_return;
  UIAlertPopupData alert;
  alert.title = LocalizationSystem::GetText("alert");
  alert.message = LocalizationSystem::GetText("gacha_guarantee_reset");
  alert.confirm = LocalizationSystem::GetText("ok");
  NavigatorState::ShowAlertPopup(std::move(alert));
}

lv::engine::GameObject* GachaClub::BuildTemplate() {
  lv::engine::GameObject* root = lv::engine::GameObject::Create(std::string(NodeName(Node::GachaClub)));
  root->AddComponent<lv::engine::RectTransform>();
  auto* screen = root->AddComponent<GachaClub>();
  lv::engine::Transform* at = root->transform();
  screen->showCurrency = Store::ShowCurrency::BuildBar(at, true);
  lv::engine::GameObject* toggle = lv::engine::GameObject::Create("ToggleMultiple", at);
  toggle->AddComponent<lv::engine::RectTransform>();
  screen->toggleMultiple = toggle->AddComponent<lv::engine::ui::Toggle>();
  screen->moonBuyButton = setting_page::MakeButton("MoonBuy", at);
  screen->moonPriceText = setting_page::MakeText("MoonPrice", screen->moonBuyButton->gameObject()->transform());
  screen->tickeyBuyButton = setting_page::MakeButton("TicketBuy", at);
  screen->ticketPriceText = setting_page::MakeText("TicketPrice", screen->tickeyBuyButton->gameObject()->transform());
  lv::engine::GameObject* icon = lv::engine::GameObject::Create("TicketIcon", screen->tickeyBuyButton->gameObject()->transform());
  icon->AddComponent<lv::engine::RectTransform>();
  screen->ticketBuyIcon = icon->AddComponent<lv::engine::ui::Image>();
  screen->rateInfoButton = setting_page::MakeButton("RateInfo", at);
  screen->gauranteeTargetButton = setting_page::MakeButton("GuaranteeTarget", at);
  return root;
}

void GachaClub::RegisterScene(lv::engine::SceneManager& scenes) {
  scenes.RegisterScene(std::string(NodeName(Node::GachaClub)), [](lv::engine::Scene&) { BuildTemplate(); });
}

}  // namespace Lumaville
