/*
 * Runs rounds of an arcade game through a state machine whose enter and leave handlers open and
 * close the scene's panels. StartFrame wires the hooks and handlers and enters Initialize, which
 * passes on to Intro; there Play asks for a ticket, and the player's confirmation enters the Play
 * state. Victory and Lose show the result panel, from which Continuose returns to Intro. Closing a
 * panel, a pause or a lost connection leads to Quit, which unloads the scene through
 * ArcadeGameLauncher. Claims and unloads can outlive the manager, so care is needed after each
 * await.
 */
#include "games/arcade/arcade_external_game_manager.hpp"

#include <utility>

#include "core/firebase_analytics_manager.hpp"
#include "core/time_utils.hpp"
#include "core/ui_alert_popup_data.hpp"
#include "data/records/arcade_records.hpp"
#include "engine/debug.hpp"
#include "games/arcade/arcade_game_launcher.hpp"
#include "games/arcade/arcade_panels.hpp"
#include "localization/localization_system.hpp"
#include "net/nakama_service.hpp"
#include "net/realtime/match_message_receiver.hpp"
#include "net/realtime/network_service.hpp"
#include "net/shared_request_records.hpp"
#include "player/inventory.hpp"
#include "player/player_data.hpp"
#include "player/player_hub.hpp"
#include "player/reward_set_data.hpp"
#include "town/main_scene_pause.hpp"

namespace Lumaville {

using lv::engine::Task;

namespace {

ArcadeExternalUIManager* Panels() { return ArcadeExternalUIManager::Instance(); }

// The time of the claim, in UTC on the server's clock (the world refuses claims dated ahead of it).
lv::DateTime ClaimTime() { return TimeUtils::Now().UtcDateTime(); }

}  // namespace

// The state handlers are registered before Setup because its change to Initialize depends on them:
// InitializeEnter then moves on to Intro, which opens the introduction panel.
void ArcadeExternalGameManagerBase::StartFrame() {
  // A single static slot, so this assignment replaces the handler set before. The token stops a
  // late error from touching a manager whose lifetime has ended.
  OpCodeRpcExecute::onError = [alive = AliveToken(), this] {
    if (alive) OnRpcError();
  };
  ownsRpcErrorHook_ = true;
  state.AddEnterMessage(ArcadeGameState::Initialize, [this] { InitializeEnter(); });
  state.AddEnterMessage(ArcadeGameState::Intro, [this] { IntroductionEnter(); });
  state.AddLeaveMessage(ArcadeGameState::Intro, [this] { IntroductionExit(); });
  state.AddEnterMessage(ArcadeGameState::Play, [this] { GamePlayEnter(); });
  state.AddLeaveMessage(ArcadeGameState::Play, [this] { GamePlayExit(); });
  state.AddEnterMessage(ArcadeGameState::Victory, [this] { GameVictoryEnter(); });
  state.AddEnterMessage(ArcadeGameState::Lose, [this] { GameLoseEnter(); });
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeIntroductionPanel* intro = panels->introductionPanel.Get()) {
      intro->onStartGame = [this] { Play(); };
      intro->onQuit = [this] { Quit(); };
    }
  }
  ArcadeGameLauncher::SetRunningGame(this);
  pauseConnection_ = MainScenePause::OnPauseCallback().Add([this] { OnPause(); });
  socketClosedConnection_ = NetworkService::nakamaService().AddOnSocketClosedListener([this] { OnSocketClosed(); });
  inventoryConnection_ = PlayerData::Inventory.OnInventoryUpdated.Add([this](const ItemInstanceMap& changed) {
    if (changed.ContainsKey(TicketId())) ShowTicketCount();
  });
  Setup();
}

void ArcadeExternalGameManagerBase::EndFrame() {
  // Ends the tokens first, so a popup confirmation or claim answer still pending finds alive false
  // and leaves this manager alone.
  EndLifetime();
  // A manager that has registered itself in the meantime keeps its place.
  if (ArcadeGameLauncher::RunningGame() == this) ArcadeGameLauncher::SetRunningGame(nullptr);
  pauseConnection_.Disconnect();
  socketClosedConnection_.Disconnect();
  inventoryConnection_.Disconnect();
  if (ownsRpcErrorHook_) OpCodeRpcExecute::onError = nullptr;
  ownsRpcErrorHook_ = false;
}

void ArcadeExternalGameManagerBase::Setup() { state.Change(ArcadeGameState::Initialize); }

void ArcadeExternalGameManagerBase::InitializeEnter() { Intro(); }

void ArcadeExternalGameManagerBase::IntroductionEnter() {
  ArcadeExternalUIManager* panels = Panels();
  if (panels == nullptr) return;
  if (ArcadeIntroductionPanel* intro = panels->introductionPanel.Get()) intro->Open();
  if (ArcadeInfomationElement* info = panels->infomationElement.Get()) info->SetDisplayTicket(TicketId());
}

void ArcadeExternalGameManagerBase::ShowTicketCount() {
  ArcadeExternalUIManager* panels = Panels();
  ArcadeInfomationElement* info = panels ? panels->infomationElement.Get() : nullptr;
  if (info != nullptr) info->SetTicketDisplay(PlayerData::Inventory.GetItemAmount(TicketId()));
}

void ArcadeExternalGameManagerBase::IntroductionExit() {
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeIntroductionPanel* intro = panels->introductionPanel.Get()) intro->Close();
  }
}

void ArcadeExternalGameManagerBase::GamePlayEnter() {
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeMainGamePanel* main = panels->mainGamePanel.Get()) {
      main->Open();
      main->onClose = [this] { Quit(); };
    }
  }
}

void ArcadeExternalGameManagerBase::GamePlayExit() {
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeMainGamePanel* main = panels->mainGamePanel.Get()) {
      // Detached before Close, so that closing the panel at the end of a round cannot run Quit,
      // should Close raise onClose.
      main->onClose = nullptr;
      main->Close();
    }
  }
}

void ArcadeExternalGameManagerBase::GameVictoryEnter() {
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeGameResultPanel* result = panels->resultPanel.Get()) {
      result->ShowGameVictory();
      result->onClose = [this] { Quit(); };
      result->onContinuse = [this] { Continuose(); };
    }
  }
}

void ArcadeExternalGameManagerBase::GameLoseEnter() {
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeGameResultPanel* result = panels->resultPanel.Get()) {
      result->ShowGameLose();
      result->onClose = [this] { Quit(); };
      result->onContinuse = [this] { Continuose(); };
    }
  }
}

// StartFrame registers no leave handler for Victory or Lose, so the result panel is closed here
// before the change to Intro. onClose is dropped first for the same reason as in GamePlayExit.
void ArcadeExternalGameManagerBase::Continuose() {
  if (ArcadeExternalUIManager* panels = Panels()) {
    if (ArcadeGameResultPanel* result = panels->resultPanel.Get()) {
      result->onClose = nullptr;
      result->Close();
    }
  }
  Intro();
}

// Only asks; the state stays as it is until the player confirms. An available ticket gives the
// question with OK and Cancel, one that is unavailable and locked gives "item_locked", and
// anything else gives "Ticket_Not_Enough".
void ArcadeExternalGameManagerBase::Play() {
  const std::string ticketId = TicketId();
  std::int32_t amount = 0;
  bool isLocked = false;
  const bool available = PlayerData::Inventory.IsItemAvailable(ticketId, amount, isLocked, false, false);
  UIAlertPopupData data;
  if (available) {
    data.title = LocalizationSystem::GetArcadeGameLocalized(ArcadeGameLocalizedKey::ConfirmPlayPopupTitle);
    data.message = LocalizationSystem::GetArcadeGameLocalized(ArcadeGameLocalizedKey::ConfirmPlayPopupMessage);
    data.confirm = LocalizationSystem::GetPartyGameLocalized("OK");
    data.cancel = LocalizationSystem::GetPartyGameLocalized("Cancel");
    // The popup can still be open when the manager ends, so the token is checked before the state
    // is touched.
    data.OnConfirm = [alive = AliveToken(), this] {
      if (alive) state.Change(ArcadeGameState::Play);
    };
    data.OnCancel = [] {};
  } else if (isLocked) {
    data.message = LocalizationSystem::GetText("item_locked");
    data.confirm = LocalizationSystem::GetPartyGameLocalized("OK");
  } else {
    data.message = LocalizationSystem::GetPartyGameLocalized("Ticket_Not_Enough");
    data.confirm = LocalizationSystem::GetPartyGameLocalized("OK");
  }
  ArcadeExternalUIManager* panels = Panels();
  ArcadeAlertPopup* alert = panels ? panels->alertPopup.Get() : nullptr;
  if (alert == nullptr) {
    lv::engine::Debug::LogWarning("The arcade game has no alert popup to ask for its ticket");
    return;
  }
  alert->SetData(std::move(data), ticketId);
}

void ArcadeExternalGameManagerBase::Quit() { UnLoadGameScene().Forget(); }

// The flag must be set before Quit, because UnLoadGameScene copies it before its first await and
// ignores later changes.
void ArcadeExternalGameManagerBase::QuitWithAutoClose() {
  isAutoClose = true;
  Quit();
}

Task<void> ArcadeExternalGameManagerBase::UnLoadGameScene() {
  // The scene (and this manager with it) goes during the unload: keep what the event needs.
  const bool autoClose = isAutoClose;
  co_await ArcadeGameLauncher::UnloadGame(autoClose);
  // By now UnloadGame has run the caller's callback and cleared the launcher's record, so
  // listeners find IsPlaying() false. A cancelled unload throws above and does not raise the
  // event.
  ArcadeGameLauncher::OnUnloadGame(autoClose);
}

// The game's id is read before the await, and afterwards only locals and statics are used, because
// the manager may be gone when the answer arrives.
Task<std::shared_ptr<RewardSetData>> ArcadeExternalGameManagerBase::RequestClaimReward(std::int32_t score) {
  const std::string gameId = GameId();
  ClaimArcadeRewardRequest request;
  request.arcadeId = gameId;
  request.point = score;
  request.at = ClaimTime();
  BaseRewardResponse answer =
      co_await NetworkService::SendAndReceiveRpcAsync<BaseRewardResponse>(eNetworkApi::RpcClaimArcadeGameReward, request);
  // An answer without player info counts as a failed claim: nothing is merged, paid or logged, and
  // the caller gets null.
  if (answer.playerInfo.IsEmpty()) co_return nullptr;
  // An answer that comes after the scene has gone is still the player's: it is merged all the same.
  PlayerData::UpdatePlayerInfoData(answer.playerInfo, answer.rewardSet);
  // The wallet's new totals at once: the result card lists the gains, and a game left before the
  // count-up ends has been paid all the same.
  if (answer.rewardSet) PlayerHub::TakeRewardWallet(*answer.rewardSet);
  FirebaseAnalyticsManager::LogEventArcade(gameId, score);
  // An accepted claim without rewards gives an empty set, so that null keeps meaning failure.
  co_return answer.rewardSet ? answer.rewardSet : std::make_shared<RewardSetData>();
}

Task<void> ArcadeExternalGameManagerBase::GetAndShowReward(std::int32_t score) {
  // Taken before the await, since no member may be read afterwards until the token has been
  // checked.
  const lv::core::LifetimeToken alive = AliveToken();
  ArcadeExternalUIManager* panels = Panels();
  if (panels != nullptr && panels->resultPanel) panels->resultPanel->ShowLoadingIcon();
  std::shared_ptr<RewardSetData> rewardSet = co_await RequestClaimReward(score);
  if (!alive) co_return;
  // Looked up again, because the panels found before the wait may have gone.
  panels = Panels();
  ArcadeGameResultPanel* result = panels ? panels->resultPanel.Get() : nullptr;
  if (result == nullptr) co_return;
  result->HideLoadingIcon();
  // After a failed claim the icon goes and no rewards appear; an empty set is still passed on with
  // the score.
  if (rewardSet) result->ShowRewardSet(score, std::move(rewardSet));
}

}  // namespace Lumaville
