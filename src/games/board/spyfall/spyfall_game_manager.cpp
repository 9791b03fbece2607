/*
 * Runs a Spyfall match from joining through the lobby, the phases and the result back to the
 * lobby, with the host deciding and telling the other clients. Ready marks start a countdown that
 * starts the game; phase timers then have the host change the phase until End shows the result,
 * and a last timer reopens the lobby. playerInfosDict holds the records and sortingPlayerList
 * their order, so adding or removing a player changes both. Players who leave during play keep
 * their record until the next lobby. An alive token taken before a wait tells whether the manager
 * still exists after it.
 */
#include "games/board/spyfall/spyfall_game_manager.hpp"

#include <utility>

#include <boost/json.hpp>

#include "games/board/board_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "core/config.hpp"
#include "core/config_storage.hpp"
#include "core/firebase_analytics_manager.hpp"
#include "engine/player_loop.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "games/board/spyfall/spyfall_audio.hpp"
#include "games/board/spyfall/spyfall_message_values.hpp"
#include "games/board/spyfall/spyfall_panels.hpp"
#include "games/board/spyfall/spyfall_rules.hpp"
#include "localization/localization_system.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "social/chat/board_game_chat_panel.hpp"
#include "social/chat/profanity_checker.hpp"
#include "ui_state/navigator_state.hpp"

namespace Lumaville {

namespace bj = boost::json;
using lv::engine::Debug;
using lv::engine::Task;
using Kind = SpyfallClientMessage;
using Phase = SpyfallGameState;

namespace {

using spyfall_values::RoleName;
using spyfall_values::ListJson;

}  // namespace

// ---- the manager: records and the journal

SpyfallPlayerInfo* SpyfallGameManagerBase::PlayerInfo(const std::string& userId) {
  // The pointer reaches into the dictionary, so it must not be kept past a HostRemovePlayer of
  // that player. An unknown id gives null, which the callers test.
  const auto it = playerInfosDict.find(userId);
  return it == playerInfosDict.end() ? nullptr : &it->second;
}

SpyfallPlayerInfo* SpyfallGameManagerBase::LocalPlayerInfo() { return PlayerInfo(PlayerData::UserId); }

std::string SpyfallGameManagerBase::NameOf(const std::string& userId) {
  // The record's name comes first, then the name in the presences, and the bare id when both are
  // missing or empty. Names pass through the profanity check, the id does not.
  if (const SpyfallPlayerInfo* info = PlayerInfo(userId); info != nullptr && !info->name.empty()) {
    return ProfanityChecker::Censoring(info->name);
  }
  const auto it = CurrentPlayerPresences().find(userId);
  if (it != CurrentPlayerPresences().end() && !it->second.empty()) return ProfanityChecker::Censoring(it->second);
  return userId;
}

void SpyfallGameManagerBase::Note(const std::string& line) {
  journal_.push_back(line);
  Debug::Log(line);
}

void SpyfallGameManagerBase::SetStateDisplay(const std::string& text) {
  if (SpyfallMainPanel* main = MainPanel()) main->SetStateDisplay(text);
  // An empty text clears the display without leaving a line in the journal.
  if (!text.empty()) Note("Spyfall: " + text);
}

bool SpyfallGameManagerBase::IsLocalOutcast() {
  const SpyfallPlayerInfo* local = LocalPlayerInfo();
  // Without a record for the local player the answer is false.
  return local != nullptr && local->isOutcast;
}

// ---- sends

Task<void> SpyfallGameManagerBase::Send(SpyfallClientMessage kind, SpyfallMessageData data, std::string target) {
  co_await SendMatchMessage(static_cast<std::int32_t>(kind), std::move(data), std::move(target));
}

Task<void> SpyfallGameManagerBase::SendUpdateLobbyData() {
  if (!IsHost()) co_return;
  bj::object infos;
  for (const std::string& id : sortingPlayerList) {
    const SpyfallPlayerInfo* info = PlayerInfo(id);
    if (info == nullptr) continue;
    infos[id] = bj::parse(Spyfall::PlayerInfoText(*info));
  }
  SpyfallMessageData data;
  // The order travels as its own list, because the second value holds the records by user id. An
  // id without a record stays in the list but has no entry in the second value.
  data[OperationHashKey::Value1] = MatchValue::FromJson(bj::serialize(ListJson(sortingPlayerList)));
  data[OperationHashKey::Value2] = MatchValue::FromJson(bj::serialize(infos));
  co_await Send(Kind::UpdateLobbyData, std::move(data));
}

// ---- joining

void SpyfallGameManagerBase::OnJoinMatchSuccess() { CheckMatchAvaiableOnRealtime().Forget(); }

// True means there is a match to play in: the present one if no game is running there, otherwise a
// newly created one that was joined. False covers a missing controller or match manager, a failed
// creation or join, and a manager that is gone.
Task<bool> SpyfallGameManagerBase::CheckAndPrepearedMatchToPlay() {
  BoardGameMatchController* controller = Controller();
  MainGameMatchManager* matches = BoardGameTown::Match();
  if (controller == nullptr || matches == nullptr) co_return false;
  const lv::core::LifetimeToken alive = AliveToken();
  const bool playing = co_await controller->GetCurrentMatchStatus(GameType());
  if (!alive) co_return false;
  isPlaying = playing;
  if (!playing) co_return true;
  // The match events are taken off before the old match is left and put back after the join
  // attempt, so the switch runs without them.
  ClearMatchEvent();
  // The result of leaving is not used; a new match is created either way.
  const bool left = co_await matches->LeaveMatch();
  (void)left;
  const bool created = co_await controller->CreateSelftMatch(GameType());
  if (!created) co_return false;
  const bool joined = co_await matches->JoinMatchAsync();
  if (!alive) co_return false;
  SetMatchEvent();
  co_return joined;
}

Task<void> SpyfallGameManagerBase::CheckMatchAvaiableOnRealtime() {
  const lv::core::LifetimeToken alive = AliveToken();
  // The pace is read before the lobby can open, because the start, result and disconnect
  // countdowns take their lengths through Showing.
  co_await ReadShowingPace();
  if (!alive) co_return;
  BoardGameMatchController* controller = Controller();
  if (controller == nullptr) co_return;
  // A host goes straight on; the check for a match already in play is made for the other players.
  bool ready = IsHost();
  if (!ready) ready = co_await CheckAndPrepearedMatchToPlay();
  if (!alive) co_return;
  // The host query waits at most ten seconds and asks once more; without an answer the join gives up.
  bool answered = ready;
  // Being answered starts out equal to being ready, so without a match to play in neither host
  // query is made and the join ends in the quit below.
  if (ready) answered = co_await controller->UpdateHost();
  if (!alive) co_return;
  if (ready && !answered) answered = co_await controller->UpdateHost();
  if (!alive) co_return;
  if (!ready || !answered) {
    Debug::LogWarning(ready ? "No board-game host was named: the game is left" : "No board-game match to play in");
    std::function<void()> popup = [] { NavigatorState::ShowMessagePopup(LocalizationSystem::GetSpyfallLocalized("Disconnected_Text_Mode")); };
    co_await Quit(std::move(popup));
    co_return;
  }
  Note("Spyfall host: " + NameOf(HostId()) + (IsHost() ? " (this player)" : ""));
  // The override above starts this check and nothing else. The frame's own join step runs here,
  // after the host query was answered.
  BoardGameExternalManagerBase::OnJoinMatchSuccess();
}

// ---- initialisation and the lobby

void SpyfallGameManagerBase::InitializeEnter() {
  // The phases first: the frame's entry opens the lobby at its end.
  RegisterPhases();
  // The words are prepared before the lobby opens, because IsCanStart refuses to start without a
  // record that can be dealt.
  wordCotnainer.Initialize();
  if (SpyfallAudioPlayer* audio = SpyfallAudioPlayer::Instance()) audio->PlayBgm();
  // The panel callbacks hold this lifetime pointer instead of the bare this: a click that arrives
  // after the manager is gone finds null and does nothing.
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  if (SpyfallLobbyPanel* lobby = LobbyPanel()) {
    // Set before the frame's entry opens the lobby, so the ready button has its handler from the
    // start.
    lobby->OnReadyChanged = [self](bool isReady) {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->OnReadyChange(isReady).Forget();
    };
  }
  BoardGameExternalManagerBase::InitializeEnter();
  if (SpyfallLobbyPanel* lobby = LobbyPanel()) lobby->Initialize();
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr) return;
  main->Initialize();
  if (main->SettingPanel) {
    main->SettingPanel->onQuit = [self] {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->Quit(nullptr).Forget();
    };
    main->SettingPanel->Initialize();
  }
  if (main->chatPanel) {
    main->chatPanel->onSubmitMessage = [self](const std::string& message) {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->OnSubmitChatMessage(message).Forget();
    };
    main->chatPanel->Initialize();
  }
}

// A missing UI manager, an empty panel reference and a panel of another type all give null, so
// callers need just one test. The two lookups below work the same way.
SpyfallLobbyPanel* SpyfallGameManagerBase::LobbyPanel() {
  BoardGameExternalUIManager* ui = UiManager();
  return ui != nullptr && ui->lobbyPanel ? dynamic_cast<SpyfallLobbyPanel*>(ui->lobbyPanel.Get()) : nullptr;
}

SpyfallMainPanel* SpyfallGameManagerBase::MainPanel() {
  BoardGameExternalUIManager* ui = UiManager();
  return ui != nullptr && ui->mainPanel ? dynamic_cast<SpyfallMainPanel*>(ui->mainPanel.Get()) : nullptr;
}

SpyfallResultPanel* SpyfallGameManagerBase::ResultPanel() {
  BoardGameExternalUIManager* ui = UiManager();
  return ui != nullptr && ui->resultPanel ? dynamic_cast<SpyfallResultPanel*>(ui->resultPanel.Get()) : nullptr;
}

SpyfallPlayerPanel* SpyfallGameManagerBase::Cards() {
  SpyfallMainPanel* main = MainPanel();
  return main != nullptr ? main->PlayerPanel.Get() : nullptr;
}

void SpyfallGameManagerBase::ShowCountdown(float remaining) {
  SpyfallMainPanel* main = MainPanel();
  if (main == nullptr || !main->countdownPanel) return;
  // A closed panel is opened for a time above 0 only. ShowCountdown(0) therefore serves as the
  // clearing call: it blanks the text and hides the icon, but neither opens nor closes the panel.
  if (remaining > 0 && !main->countdownPanel->gameObject()->activeSelf()) main->countdownPanel->Open();
  main->countdownPanel->UpdateDuration(remaining);
}

// The enter handlers are coroutines left to run on their own, so a phase change does not wait for
// them to finish. The leave handlers do their clean-up within the call, putting away the timer,
// lists and panels of the phase that ends. InitRole and End have nothing to put away and register
// no leave handler.
void SpyfallGameManagerBase::RegisterPhases() {
  gameLogicState.AddEnterMessage(Phase::InitRole, [this] { InitRoleEnter().Forget(); });
  gameLogicState.AddEnterMessage(Phase::InitKeyword, [this] { InitKeywordEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::InitKeyword, [this] { InitKeywordExit(); });
  gameLogicState.AddEnterMessage(Phase::HintKeyword, [this] { HintKeywordEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::HintKeyword, [this] { HintKeywordExit(); });
  gameLogicState.AddEnterMessage(Phase::HintKeywordResult, [this] { HintKeywordResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::HintKeywordResult, [this] {
    ClearStateCountdown();
    playerHintedKeyword.clear();
    if (SpyfallPlayerPanel* cards = Cards()) cards->HideAllHint();
  });
  gameLogicState.AddEnterMessage(Phase::Vote, [this] { VoteEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::Vote, [this] { VoteExit(); });
  gameLogicState.AddEnterMessage(Phase::VoteResult, [this] { VoteResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::VoteResult, [this] { VoteResultExit(); });
  gameLogicState.AddEnterMessage(Phase::OutcastResult, [this] { OutcastResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::OutcastResult, [this] {
    ClearStateCountdown();
    SpyfallMainPanel* main = MainPanel();
    if (main != nullptr && main->OutcastResultPanel && main->OutcastResultPanel->gameObject()->activeSelf()) {
      main->OutcastResultPanel->Close();
    }
  });
  gameLogicState.AddEnterMessage(Phase::SpyAnswer, [this] { SpyAnswerEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::SpyAnswer, [this] {
    ClearStateCountdown();
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerPanel) {
      // The callback goes before the choices and the panel do, so no selection can reach a phase
      // that is over.
      main->spyAnswerPanel->onSelect = nullptr;
      main->spyAnswerPanel->ClearCurrentChoices();
      if (main->spyAnswerPanel->gameObject()->activeSelf()) main->spyAnswerPanel->Close();
    }
    CloseWaitingPanel();
  });
  gameLogicState.AddEnterMessage(Phase::SpyAnswerResult, [this] { SpyAnswerResultEnter().Forget(); });
  gameLogicState.AddLeaveMessage(Phase::SpyAnswerResult, [this] {
    ClearStateCountdown();
    if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->spyAnswerResultPanel) {
      main->spyAnswerResultPanel->ClearPlayerAnswerSlots();
      if (main->spyAnswerResultPanel->gameObject()->activeSelf()) main->spyAnswerResultPanel->Close();
    }
  });
  gameLogicState.AddEnterMessage(Phase::End, [this] { OnCommnadEndGame().Forget(); });
}

void SpyfallGameManagerBase::LobbyEnter() {
  // Every record is reset at the lobby: the panel shows the local player not ready.
  if (SpyfallLobbyPanel* lobby = LobbyPanel()) lobby->isReady = false;
  BoardGameExternalManagerBase::LobbyEnter();
  // The main panel carries the cards from the lobby on.
  if (SpyfallMainPanel* main = MainPanel()) {
    main->HideAllStatementPanel();
    if (main->MissionPanel && main->MissionPanel->gameObject()->activeSelf()) main->MissionPanel->Close();
    if (main->HistoryPanel) main->HistoryPanel->ClearHintLogs();
    main->SetStateDisplay("");
    main->Open();
  }
  isEndLoop = false;
  // Default has no handlers in RegisterPhases, so the phase machine rests there while the lobby is
  // open. Leaving the last phase still runs that phase's own clean-up.
  gameLogicState.Change(Phase::Default);
  SetRoomStatus(false).Forget();
  Note("Spyfall lobby opened");
  RefreshLobbyState(true).Forget();
}

// Each client empties its own round state first; the host then rebuilds the player list and sends
// it. With resetPlayerInfo false the existing records keep their contents, while the words, votes
// and outcast lists are cleared all the same.
Task<void> SpyfallGameManagerBase::RefreshLobbyState(bool resetPlayerInfo) {
  if (resetPlayerInfo) {
    for (auto& [id, info] : playerInfosDict) info.SetDefault();
  }
  phaseExecutor.ClearAllAction();
  playerHintedKeyword.clear();
  spyAnswerGroup.clear();
  spyAnswerSelected.clear();
  outcastRevealTemp.clear();
  votedBy_.clear();
  totalSpyCount = BoardGameProtocol::kMinSpy;
  totalGlobalVoteCount = 0;
  spyWord.clear();
  villagerWord.clear();
  outcastVotedPlayerId.clear();
  winnerRole = SpyfallPlayerRole::villager;
  ClearStateCountdown();
  RefreshPlayerSlotUi();
  const lv::core::LifetimeToken alive = AliveToken();
  co_await HostInitPlayerInfo(resetPlayerInfo);
  if (!alive) co_return;
  // Cleared last, because HostInitPlayerInfo still needs the list to remove the players who left
  // during the game.
  disconnectedPresentTemp.clear();
}

Task<void> SpyfallGameManagerBase::HostInitPlayerInfo(bool autoRefresh) {
  if (!IsHost()) co_return;
  // Departures are removed before the presences are added. With the order A, B, C and a B who left
  // and came back, the removal leaves A, C and the second loop appends a fresh B: A, C, B. The
  // cards are redrawn once after both loops, hence the false.
  for (const std::string& id : disconnectedPresentTemp) HostRemovePlayer(id, false);
  for (const auto& [id, name] : CurrentPlayerPresences()) HostAddOrRefreshPlayer(id, name, autoRefresh);
  RefreshPlayerSlotUi();
  co_await SendUpdateLobbyData();
}

void SpyfallGameManagerBase::HostAddOrRefreshPlayer(const std::string& userId, const std::string& userName, bool refresh) {
  // A known player keeps the name and the place in the order; refresh resets the rest of the
  // record. Returning here also keeps the id from entering sortingPlayerList twice.
  if (SpyfallPlayerInfo* info = PlayerInfo(userId)) {
    if (refresh) info->SetDefault();
    return;
  }
  SpyfallPlayerInfo info;
  info.id = userId;
  info.name = userName;
  playerInfosDict[userId] = info;
  sortingPlayerList.push_back(userId);
}

void SpyfallGameManagerBase::HostRemovePlayer(const std::string& userId, bool autoRefreshUi) {
  // An id without a record changes nothing and causes no redraw, so the same departure may be
  // handled twice.
  if (playerInfosDict.erase(userId) == 0) return;
  std::erase(sortingPlayerList, userId);
  if (autoRefreshUi) RefreshPlayerSlotUi();
}

void SpyfallGameManagerBase::RefreshPlayerSlotUi() {
  SpyfallPlayerPanel* cards = Cards();
  if (cards == nullptr) return;
  cards->EnableLobbyMode();
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  const BoardGameState state = State.Current();
  // States other than GamePlay, the end of a game included, show the ready marks. In play each
  // card is put into game mode first and then marked as outcast where the record says so.
  const bool inGame = state == BoardGameState::GamePlay;
  for (const std::string& id : sortingPlayerList) {
    const SpyfallPlayerInfo* info = PlayerInfo(id);
    if (info == nullptr) continue;
    // The vote callback is handed over in the lobby as well; it goes through the lifetime pointer
    // because a card may outlive the manager.
    cards->AddPlayerSlot(*info, [self](const std::string& target) {
      if (SpyfallGameManagerBase* manager = self.Get()) manager->OnVotedPlayer(target).Forget();
    });
    if (SpyfallPlayerSlot* slot = cards->GetPlayerSlot(id)) {
      if (inGame) {
        slot->EnabledGameMode();
        if (info->isOutcast) slot->EnabledOutcast();
      } else {
        slot->SetReadyDisplay(info->isReady);
      }
    }
  }
  if (state == BoardGameState::Lobby) RefreshLobbyWaiting();
}

void SpyfallGameManagerBase::OnOtherPlayerJoined(const Presences& presences) {
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  // The handling is queued for the main thread. The presences are copied into the closure, since
  // the caller's reference need not last until the queue runs.
  lv::engine::MainThreadDispatcher::Enqueue([self, presences] {
    if (SpyfallGameManagerBase* manager = self.Get()) manager->HandleOnPlayerJoined(presences).Forget();
  });
}

// A join during the start countdown gives everyone the full time again, or stops the countdown if
// the conditions no longer hold. The result says whether the manager is still alive, not whether a
// countdown is running.
Task<bool> SpyfallGameManagerBase::RefreshRunningStartCountdown() {
  const lv::core::LifetimeToken alive = AliveToken();
  if (gameStartCountdown.isProcessing) {
    if (IsCanStart()) {
      co_await RestartChangeToGamePlayCountdown();
    } else {
      co_await StopChangeToGamePlayCountdown();
    }
  }
  co_return static_cast<bool>(alive);
}

Task<void> SpyfallGameManagerBase::HandleOnPlayerJoined(Presences presences) {
  // A join outside the lobby adds no record here; HostInitPlayerInfo goes through the presences
  // when the next lobby opens.
  if (State.Current() != BoardGameState::Lobby) co_return;
  const bool alive = co_await RefreshRunningStartCountdown();
  if (!alive) co_return;
  AddMessagers(presences);
  for (const auto& [id, name] : presences) {
    if (id != LocalPlayerId) Note("Spyfall joined: " + ProfanityChecker::Censoring(name));
    // Passing true resets a record that already exists, so someone who rejoins does not carry old
    // state into the lobby.
    if (IsHost()) HostAddOrRefreshPlayer(id, name, true);
  }
  RefreshPlayerSlotUi();
}

Task<void> SpyfallGameManagerBase::ExecuteOnPlayerJoined() {
  const bool alive = co_await RefreshRunningStartCountdown();
  if (!alive) co_return;
  co_await SendUpdateLobbyData();
}

// ---- readiness and the start

bool SpyfallGameManagerBase::IsCanStart() {
  // Presence and readiness are counted separately, and not everyone has to be ready. With a
  // minimum of 4, six present players of whom three are ready cannot start; a fourth ready one is
  // enough, given a word record to deal.
  if (CurrentPlayerPresences().size() < static_cast<std::size_t>(SpyfallConfigure::MinPlayerRequest)) return false;
  std::int32_t ready = 0;
  for (const auto& [id, info] : playerInfosDict) ready += info.isReady ? 1 : 0;
  if (ready < SpyfallConfigure::MinPlayerRequest) return false;
  if (!wordCotnainer.HasDealableRecord()) {
    // This check runs again with each readiness change, so a flag keeps the warning to a single
    // line.
    if (!noDealableLogged_) Debug::LogWarning("No Spyfall word record can be dealt: the game cannot start");
    noDealableLogged_ = true;
    return false;
  }
  return true;
}

Task<void> SpyfallGameManagerBase::OnReadyChange(bool isReady) {
  const lv::core::LifetimeToken alive = AliveToken();
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(isReady);
  co_await Send(Kind::ReadyStatus, std::move(data));
  if (!alive) co_return;
  // The local record changes after the send, and on the host this same call then decides about the
  // start.
  SetHostReadyStatus(isReady);
}

void SpyfallGameManagerBase::SetHostReadyStatus(bool isReady) {
  SpyfallPlayerInfo* local = LocalPlayerInfo();
  if (local == nullptr) return;
  local->isReady = isReady;
  // Remembers how many games had ended when the mark was given. OnCommnadEndGame raises that
  // count, so a ready mark from before the last game can be told from a new one.
  if (isReady) endedGamesAtReady_ = endedGames_;
  RefreshPlayerSlotUi();
  Note(std::string(isReady ? "Spyfall ready: " : "Spyfall not ready: ") + NameOf(local->id));
  if (IsHost()) CheckStartable().Forget();
}

// A readiness change either sends the start command, also while a countdown is already running, or
// stops a running countdown that has lost its conditions. With too few ready and nothing running,
// it does nothing.
Task<void> SpyfallGameManagerBase::CheckStartable() {
  if (!IsHost()) co_return;
  if (IsCanStart()) {
    co_await StartChangeToGamePlayCountdown();
  } else if (gameStartCountdown.isProcessing) {
    co_await StopChangeToGamePlayCountdown();
  }
}

// The common first half of start, restart and stop. The host sends the command; another client
// sends nothing and goes straight on to its local half, so the same three methods serve both.
// False means the manager is gone and the local half must be skipped.
Task<bool> SpyfallGameManagerBase::SendGameStartCountdownCommand(GameStartCountdownCommand command) {
  const lv::core::LifetimeToken alive = AliveToken();
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(command));
    co_await Send(Kind::StartGameCountdownCommand, std::move(data));
  }
  co_return static_cast<bool>(alive);
}

Task<void> SpyfallGameManagerBase::StartChangeToGamePlayCountdown() {
  const bool alive = co_await SendGameStartCountdownCommand(GameStartCountdownCommand::Start);
  if (!alive) co_return;
  StartPlayCountdown();
}

Task<void> SpyfallGameManagerBase::RestartChangeToGamePlayCountdown() {
  const bool alive = co_await SendGameStartCountdownCommand(GameStartCountdownCommand::Restart);
  if (!alive) co_return;
  if (gameStartCountdown.isProcessing) {
    // A running countdown keeps its callbacks and has just its time set anew. One that is not
    // running goes through the full start, which installs them.
    gameStartCountdown.Set(Showing(SpyfallConfigure::StartGameCountdownDuration));
  } else {
    StartPlayCountdown();
  }
}

Task<void> SpyfallGameManagerBase::StopChangeToGamePlayCountdown() {
  const bool alive = co_await SendGameStartCountdownCommand(GameStartCountdownCommand::Stop);
  if (!alive) co_return;
  StopPlayCountdown();
}

void SpyfallGameManagerBase::StartPlayCountdown() {
  // The events carry Phase::Default, which lets listeners tell this countdown from the phase
  // countdowns, whose events carry the running phase.
  gameStartCountdown.onStart = [](float) {
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnStartCountdown(Phase::Default);
  };
  gameStartCountdown.onUpdate = [this](float remaining) {
    ShowCountdown(remaining);
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnCountdownUpdate(Phase::Default, remaining);
  };
  gameStartCountdown.onComplete = [this] { StartGame(); };
  if (!gameStartCountdown.isProcessing) Note("Spyfall start countdown");
  gameStartCountdown.Start(Showing(SpyfallConfigure::StartGameCountdownDuration));
}

void SpyfallGameManagerBase::StopPlayCountdown() {
  // Read before Clear, so the journal mentions a stop only when a countdown was really running.
  const bool running = gameStartCountdown.isProcessing;
  gameStartCountdown.Clear();
  ShowCountdown(0);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnClearOrStopCountdown();
  if (running) Note("Spyfall start countdown stopped");
}

void SpyfallGameManagerBase::StartGame() { HostCommnadStartGame().Forget(); }

Task<void> SpyfallGameManagerBase::HostCommnadStartGame() {
  const lv::core::LifetimeToken alive = AliveToken();
  // The host tells the others before it enters the game itself; a client whose own countdown runs
  // out starts without sending.
  if (IsHost()) {
    SpyfallMessageData none;
    co_await Send(Kind::StartGame, std::move(none));
    if (!alive) co_return;
  }
  BoardGameExternalManagerBase::StartGame();
}

void SpyfallGameManagerBase::GamePlayEnter() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::StartSpyfall);
  BoardGameExternalManagerBase::GamePlayEnter();
  gameStartCountdown.Clear();
  // Resets what the lobby or an earlier game left in the records, before the cards are drawn from
  // them and before InitRole begins.
  for (auto& [id, info] : playerInfosDict) info.SetDefault();
  SetRoomStatus(true).Forget();
  RefreshPlayerSlotUi();
  if (SpyfallPlayerPanel* cards = Cards()) cards->EnableGameplayMode();
  Note("Spyfall game started with " + std::to_string(playerInfosDict.size()) + " players");
  // The host alone takes the first step into the phases here; the other clients do not change
  // phase on their own.
  if (IsHost()) gameLogicState.Change(Phase::InitRole);
}

Task<void> SpyfallGameManagerBase::SetRoomStatus(bool status) {
  // The flag is kept on every client, but the host alone reports it. The operation code carries
  // the whole message, the body is empty, and a failed report does not hold up the game.
  isPlaying = status;
  if (!IsHost()) co_return;
  const BoardGameOpCode code = status ? BoardGameOpCode::MarkReady : BoardGameOpCode::MarkUnready;
  const bool sent = co_await NetworkService::SendMatchMessageState(OpCodeType::ClientRequest, static_cast<std::int64_t>(code),
                                                                   std::nullopt, std::string());
  (void)sent;
}

// ---- the phase countdown

float SpyfallShowingSeconds(float seconds, float pace) { return pace > 0 && pace <= 1 ? seconds * pace : seconds; }

// The pace can shorten a phase but not lengthen it: 10 seconds at 0.5 become 5, while a pace of 0,
// below 0 or above 1 leaves the 10 seconds as they are.
float SpyfallGameManagerBase::Showing(float seconds) const { return SpyfallShowingSeconds(seconds, showingPace_); }

// Text that is not JSON, a missing section and a value that is not a number all give 0, which
// stands for full length. A document such as {"partyGame":{"spyfallShowingPace":0.5}} gives 0.5.
float SpyfallShowingPaceOf(const std::string& configuration) {
  bj::error_code error;
  const bj::value document = bj::parse(configuration, error);
  if (error || !document.is_object()) return 0;
  const bj::value* section = document.as_object().if_contains("partyGame");
  const bj::value* pace = section != nullptr && section->is_object() ? section->as_object().if_contains("spyfallShowingPace") : nullptr;
  if (pace == nullptr || !pace->is_number()) return 0;
  return static_cast<float>(pace->to_number<double>());
}

Task<void> SpyfallGameManagerBase::ReadShowingPace() {
  if (!ConfigStorage::HasReader()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  std::optional<std::string> text;
  // A failed read is logged and leaves the text empty, so the pace keeps its earlier value and
  // joining goes on.
  try {
    text = co_await ConfigStorage::Read(std::string(Config::kConfigCollection), std::string(Config::kConfigKey), std::string());
  } catch (const std::exception& failure) {
    Debug::LogWarning(std::string("Spyfall: the server configuration did not read: ") + failure.what());
  }
  if (!alive || !text) co_return;
  showingPace_ = SpyfallShowingPaceOf(*text);
  if (showingPace_ > 0 && showingPace_ < 1) Note("Spyfall showing phases at " + std::to_string(showingPace_) + " of their length");
}

// The state passed in is the phase to enter when the time is up, not the one being timed. The
// callbacks are set anew on each call, so the timer serves one pending change at a time.
void SpyfallGameManagerBase::ChangeStateWidthCountdown(SpyfallGameState state, float duration) {
  // The countdown's events carry the phase that runs while it counts.
  phaseTimer.onStart = [this](float) {
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnStartCountdown(Phase());
  };
  phaseTimer.onUpdate = [this](float remaining) {
    ShowCountdown(remaining);
    if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnCountdownUpdate(Phase(), remaining);
  };
  phaseTimer.onComplete = [this, state] {
    OnHostChangeStateCountdownComplete(state);
    // On a client that is not the host the call above does nothing. The step is kept as the
    // executor's single action, so if the host leaves and this client is named in its place,
    // ExecuteHostContinusePhase can still carry it out.
    phaseExecutor.ClearAllAction();
    phaseExecutor.Add([this, state] { OnHostChangeStateCountdownComplete(state); });
  };
  phaseTimer.Start(duration);
}

void SpyfallGameManagerBase::OnHostChangeStateCountdownComplete(SpyfallGameState state) {
  // On the other clients the end of a phase timer changes nothing by itself.
  if (IsHost()) gameLogicState.Change(state);
}

void SpyfallGameManagerBase::ClearStateCountdown() {
  const bool running = phaseTimer.isProcessing;
  phaseTimer.Clear();
  // The start countdown shows in the same panel, so the panel is blanked only if the phase timer
  // was running. The event below goes out in either case.
  if (running) ShowCountdown(0);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnClearOrStopCountdown();
}

void SpyfallGameManagerBase::FrameUpdate() {
  const float delta = lv::engine::Time::DeltaTime();
  phaseTimer.Update(delta);
  gameResultCountdown.Update(delta);
  gameStartCountdown.Update(delta);
}

// ---- the end

void SpyfallGameManagerBase::EndGame() { OnCommnadEndGame().Forget(); }

Task<void> SpyfallGameManagerBase::OnCommnadEndGame() {
  const lv::core::LifetimeToken alive = AliveToken();
  // Drops the kept phase step, so a later change of host cannot carry a finished game on.
  phaseExecutor.ClearAllAction();
  if (IsHost()) {
    SpyfallMessageData data;
    data[OperationHashKey::Value1] = MatchValue::Of(static_cast<std::int64_t>(winnerRole));
    co_await Send(Kind::EndGameAndWinnerRole, std::move(data));
    if (!alive) co_return;
  }
  // The frame's EndGame is reached only from play. A call that arrives when the game has already
  // left that state, perhaps during the send above, builds no second result.
  if (State.Current() != BoardGameState::GamePlay) co_return;
  std::string roles;
  for (const std::string& id : sortingPlayerList) {
    if (const SpyfallPlayerInfo* info = PlayerInfo(id)) {
      roles += (roles.empty() ? "" : ", ") + NameOf(id) + " " + RoleName(info->role);
    }
  }
  ++endedGames_;
  if (SpyfallMainPanel* main = MainPanel()) {
    main->SetStateDisplay("");
    main->HideAllStatementPanel();
    if (main->HistoryPanel) main->HistoryPanel->ClearHintLogs();
  }
  ShowCountdown(0);
  if (SpyfallResultPanel* result = ResultPanel()) {
    // The slots of the previous game go first, or its players would be listed beside the new ones.
    result->ClearWinnerPlayerSlot();
    result->ShowWinnerRole(winnerRole);
    result->SetKeywordRoleDisplay(villagerWord, spyWord);
    // Players who left during the game are listed too, because their records stay until the next
    // lobby.
    for (const auto& [id, info] : playerInfosDict) {
      result->AddPlayerSlot(info, ColourOf(id));
    }
  }
  Note(std::string("Spyfall winner: ") + RoleName(winnerRole) + " (villagers' word " + villagerWord + ", spies' word " +
       spyWord + "; " + roles + ")");
  // Called last, so the result panel is filled before the frame moves on to its end.
  BoardGameExternalManagerBase::EndGame();
}

void SpyfallGameManagerBase::GameEndEnter() {
  FirebaseAnalyticsManager::LogEvent(FirebaseAnalyticsManager::EventType::ExternalGame,
                                     FirebaseAnalyticsManager::EventCountType::EndSpyfall);
  if (SpyfallGlobalEvent* hub = SpyfallGlobalEvent::Instance()) hub->GameEvent().OnEndGameEnter(winnerRole);
  BoardGameExternalManagerBase::GameEndEnter();
  ClearStateCountdown();
  // The result timer counts silently: with both callbacks empty it neither writes to the countdown
  // panel nor raises events.
  gameResultCountdown.onStart = nullptr;
  gameResultCountdown.onUpdate = nullptr;
  // Each client returns to the lobby by its own timer, without a message from the host.
  gameResultCountdown.onComplete = [this] { OpenLobby(); };
  gameResultCountdown.Start(Showing(SpyfallConfigure::EndGameDuration));
}

// ---- departures

void SpyfallGameManagerBase::OnOtherPlayerLeave(const std::vector<std::string>& userIds) {
  // The frame's part runs at once on the calling thread; the Spyfall part is queued for the main
  // thread with its own copy of the ids.
  BoardGameExternalManagerBase::OnOtherPlayerLeave(userIds);
  const lv::core::LifetimePtr<SpyfallGameManagerBase> self(this, AliveToken());
  lv::engine::MainThreadDispatcher::Enqueue([self, userIds] {
    if (SpyfallGameManagerBase* manager = self.Get()) manager->HandleLeave(userIds).Forget();
  });
}

Task<void> SpyfallGameManagerBase::HandleLeave(std::vector<std::string> userIds) {
  const lv::core::LifetimeToken alive = AliveToken();
  // The names are written before anything is removed, since NameOf reads them from the records.
  for (const std::string& id : userIds) {
    if (id != LocalPlayerId) Note("Spyfall left: " + NameOf(id));
  }
  // The host is settled before the departures are handled, because both branches below act
  // according to IsHost. If the host was among those who left, this client may have taken over by
  // then.
  for (const std::string& id : userIds) {
    co_await CheckHostDisconnected(id);
    if (!alive) co_return;
  }
  if (State.Current() == BoardGameState::Lobby) {
    co_await HandlePlayerLeaveLobbyMode(userIds);
  } else {
    HandlePlayerLeaveGameMdoe(userIds);
  }
}

Task<void> SpyfallGameManagerBase::CheckHostDisconnected(std::string userId) {
  if (userId != HostId()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  BoardGameMatchController* controller = Controller();
  if (controller == nullptr) co_return;
  // Asks until the world names a host other than the one who left.
  while (alive && HostId() == userId) {
    // The answer itself is not used; the loop compares HostId with the one who left. While it is
    // still the same, the next question waits 200 milliseconds.
    const bool answered = co_await controller->UpdateHost();
    (void)answered;
    if (!alive) co_return;
    if (HostId() == userId) co_await lv::engine::Delay(std::chrono::milliseconds(200));
  }
  if (!alive) co_return;
  Note("Spyfall host: " + NameOf(HostId()) + (IsHost() ? " (this player)" : ""));
  // The new host picks up the phase step that the old one may have left undone.
  if (IsHost()) ExecuteHostContinusePhase();
}

void SpyfallGameManagerBase::ExecuteHostContinusePhase() {
  // The kept steps are phase changes, so outside play there is nothing to take over.
  if (State.Current() == BoardGameState::GamePlay) phaseExecutor.TryExecute();
}

Task<void> SpyfallGameManagerBase::HandlePlayerLeaveLobbyMode(std::vector<std::string> userIds) {
  if (!IsHost()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  for (const std::string& id : userIds) HostRemovePlayer(id, true);
  // A departure stops the countdown only if too few remain. Otherwise the countdown runs on,
  // unlike after a join, which restarts it.
  if (gameStartCountdown.isProcessing && !IsCanStart()) {
    co_await StopChangeToGamePlayCountdown();
    if (!alive) co_return;
  }
  // Sent after the removals, so the others receive the shortened list.
  co_await SendUpdateLobbyData();
}

void SpyfallGameManagerBase::HandlePlayerLeaveGameMdoe(const std::vector<std::string>& userIds) {
  for (const std::string& id : userIds) {
    // The record is not removed during play: the player becomes an outcast, and the id waits in
    // this list until the next lobby drops the record.
    disconnectedPresentTemp.push_back(id);
    CheckPlayerOutcastOnDisconnect(id);
  }
  CheckEndGameOnPlayerDisconnected().Forget();
}

void SpyfallGameManagerBase::CheckPlayerOutcastOnDisconnect(const std::string& userId) {
  SpyfallPlayerInfo* info = PlayerInfo(userId);
  // Unknown players, players already outcast and departures during End change nothing, so nobody
  // is cast out twice.
  if (info == nullptr || info->isOutcast || Phase() == Phase::End) return;
  SetPlayerOutcasted(userId);
  // During OutcastResult the departure is revealed straight away; in other phases the id is queued
  // in outcastRevealTemp.
  if (Phase() == Phase::OutcastResult) {
    Note("Spyfall revealed: " + NameOf(userId) + " (left)");
    RevealOnOutcastResult(userId);
  } else {
    outcastRevealTemp.push_back(userId);
  }
  OnPlayerUnexpectedOutcasted(userId);
}

void SpyfallGameManagerBase::OnPlayerUnexpectedOutcasted(const std::string&) {}

Task<void> SpyfallGameManagerBase::CheckEndGameOnPlayerDisconnected() {
  // Once the end has been decided, further departures stop here and cannot end the game a second
  // time.
  if (isEndLoop || State.Current() != BoardGameState::GamePlay) co_return;
  // Each client works this out for itself, and the winner's role is updated along with it. Only
  // the announcement is left to the host.
  isEndLoop = CheckEndLoopAndUpdateWinnerRole();
  if (!isEndLoop || Phase() == Phase::End) co_return;
  // The running phase is halted on every client, so its timer cannot lead into the next phase
  // while the end is on its way.
  ClearStateCountdown();
  if (!IsHost()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  SpyfallMessageData none;
  co_await Send(Kind::EndGameOnPlayerDisconnect, std::move(none));
  if (!alive) co_return;
  OnEndGameWithPlayerDisconnected();
}

void SpyfallGameManagerBase::OnEndGameWithPlayerDisconnected() {
  Note("Spyfall ends: a player left");
  // End is reached through a countdown instead of at once, which leaves time to show the departed
  // player as outcast. The call reuses the phase timer, so the change that was pending before is
  // replaced.
  ChangeStateWidthCountdown(Phase::End, Showing(SpyfallConfigure::ShowDisconnectedOutcastBeforEndDuration));
}

// ---- chat

Task<void> SpyfallGameManagerBase::OnSubmitChatMessage(std::string message) {
  if (message.empty()) co_return;
  const lv::core::LifetimeToken alive = AliveToken();
  // Censored before the send, so the other clients receive the cleaned text and the sender's own
  // panel shows the same.
  const std::string censored = ProfanityChecker::Censoring(message);
  SpyfallSound::Play(SfxEnum::confirm);
  SpyfallMessageData data;
  data[OperationHashKey::Value1] = MatchValue::Of(censored);
  co_await Send(Kind::ChatMessage, std::move(data));
  if (!alive) co_return;
  AddChatMessageElement(PlayerData::UserId, censored);
}

void SpyfallGameManagerBase::AddChatMessageElement(const std::string& userId, const std::string& message) {
  SpyfallSound::Play(SfxEnum::notification);
  // The name is censored by NameOf; the message is taken as it comes. A player Ann writing hi
  // gives "Ann |  : hi", in the panel and in the journal alike.
  const std::string line = NameOf(userId) + " |  : " + message;
  if (SpyfallMainPanel* main = MainPanel(); main != nullptr && main->chatPanel) main->chatPanel->AddMessageElement(userId, line);
  Note("Spyfall chat: " + line);
}

}  // namespace Lumaville
