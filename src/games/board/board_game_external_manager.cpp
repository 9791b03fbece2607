/*
 * Runs the client's side of a board-game match from joining to quitting. StartFrame queues Setup,
 * which joins the match, listens for players coming and going, and enters the Initialize state;
 * that state creates a messager per player and opens the lobby. The later states open and close
 * their panels. Work that is queued or waiting holds a lifetime token or pointer, which EndFrame
 * ends, so late results do not touch a manager that is finished. A failed join goes straight to
 * Quit.
 */
#include "games/board/board_game_external_manager.hpp"

#include <stdexcept>
#include <utility>

#include "games/board/board_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "world/match/match_player_manager.hpp"
#include "engine/debug.hpp"
#include "engine/ui/button.hpp"
#include "games/board/board_game_match_controller.hpp"
#include "net/realtime/network_service.hpp"
#include "player/player_data.hpp"
#include "world/handle_join_leave_match.hpp"

namespace Lumaville {

using lv::engine::Task;

// Runs at most one action per call. It is taken off the queue before it runs, so an action may
// queue more or call this again without being run twice. An empty function is used up and still
// counts as executed.
bool StatementExecutor::TryExecute() {
  if (actionQueue.empty()) return false;
  std::function<void()> action = std::move(actionQueue.front());
  actionQueue.pop_front();
  if (action) action();
  return true;
}

// An empty id is never the local player, even while PlayerData::UserId is empty as well.
bool PlayerMessager::IsLocalPlayer() const { return !userId_.empty() && userId_ == PlayerData::UserId; }

// A message is accepted only when its target and its sender are both this messager's player. One
// sent by "a" with the target "b" is dropped by the messagers of both. A missing sender counts as
// an empty id and cannot match, since the target check has already ruled out an empty userId_.
void PlayerMessager::ReceiveMatchStateMessage(MatchOperationCode operationCode, const MessageStateData& matchData) {
  if (operationCode != MatchOperationCode::BoardGame) return;
  if (!matchData.TargetToExecuteUserId || matchData.TargetToExecuteUserId->empty() ||
      *matchData.TargetToExecuteUserId != userId_) {
    return;
  }
  if (matchData.SenderUserId.value_or(std::string()) != userId_) return;
  // The handler gets a copy of its own, so it does not depend on the caller's data staying
  // unchanged during the call.
  const MessageStateData copy = matchData;
  OnRecieveMessage(copy);
}

void BoardGameLobbyPanel::RequestQuit() {
  if (onQuit) onQuit();
}

void BoardGameLobbyPanel::Start() {
  ExternalPanel::Start();
  // The listener goes through RequestQuit, which reads onQuit at the tap, so the manager can set
  // the callback after the panel has started.
  if (quitButton) quitButton->onClick.AddListener([this] { RequestQuit(); });
}

BoardGameExternalManagerBase::BoardGameExternalManagerBase() = default;
BoardGameExternalManagerBase::~BoardGameExternalManagerBase() = default;

// Looked up anew on each call and not kept, because the match manager can be absent. Callers have
// to expect null.
BoardGameMatchController* BoardGameExternalManagerBase::Controller() {
  MainGameMatchManager* matches = BoardGameTown::Match();
  return matches != nullptr ? &matches->BoardGameMatchController() : nullptr;
}

bool BoardGameExternalManagerBase::IsHost() const {
  const BoardGameMatchController* controller = Controller();
  return controller != nullptr && controller->IsHost();
}

// Without a controller the id is empty, and HostPlayerMessager then normally finds no entry and
// returns null.
std::string BoardGameExternalManagerBase::HostId() const {
  const BoardGameMatchController* controller = Controller();
  return controller != nullptr ? controller->HostId() : std::string();
}

const BoardGameExternalManagerBase::Presences& BoardGameExternalManagerBase::CurrentPlayerPresences() {
  return HandleJoinLeaveMatch::PlayerPresences();
}

// Setup stores LocalPlayerId and AddMessagers creates the entry, so a result can be expected only
// after both.
PlayerMessager* BoardGameExternalManagerBase::LocalPlayerMessager() const {
  const auto it = PlayerMessagersDict.find(LocalPlayerId);
  return it == PlayerMessagersDict.end() ? nullptr : it->second.get();
}

PlayerMessager* BoardGameExternalManagerBase::HostPlayerMessager() const {
  const auto it = PlayerMessagersDict.find(HostId());
  return it == PlayerMessagersDict.end() ? nullptr : it->second.get();
}

void BoardGameExternalManagerBase::StartFrame() {
  // The queued call may run after this manager has ended; the lifetime pointer then yields null
  // and Setup is not started.
  const lv::core::LifetimePtr<BoardGameExternalManagerBase> self(this, AliveToken());
  lv::engine::MainThreadDispatcher::Enqueue([self] {
    if (BoardGameExternalManagerBase* manager = self.Get()) manager->Setup().Forget();
  });
}

// The match events are cut first, then the lifetime ends, which voids the calls still waiting in
// the dispatcher and stops a Setup that is waiting for its join.
void BoardGameExternalManagerBase::EndFrame() {
  ClearMatchEvent();
  EndLifetime();
}

Task<void> BoardGameExternalManagerBase::Setup() {
  // The token is a local of the coroutine, so it can still be read after the wait even if the
  // manager is gone. No member may be touched between the wait and the check below.
  const lv::core::LifetimeToken alive = AliveToken();
  LocalPlayerId = PlayerData::UserId;
  MainGameMatchManager* matches = BoardGameTown::Match();
  bool joined = false;
  if (matches != nullptr) joined = co_await matches->JoinMatchAsync();
  if (!alive) co_return;
  // The events are connected before the first messagers are created, so a player who joins in
  // between is not missed. One reported twice does no harm, as AddMessagers skips known ids.
  SetMatchEvent();
  if (joined) {
    lv::engine::Debug::Log("Board-game match joined: " + (Controller() ? Controller()->MatchId() : std::string()));
    OnJoinMatchSuccess();
    co_return;
  }
  // Reached when there is no match manager or the join failed; Quit removes the events just
  // connected.
  co_await Quit(nullptr);
}

void BoardGameExternalManagerBase::OnJoinMatchSuccess() {
  if (MainGameMatchManager* matches = BoardGameTown::Match()) {
    matches->OnMatchJoinedWithoutCharacter();
    matches->UpdateUserPresence();
  }
  // The handlers have to be registered before the change at the end, or the Initialize state would
  // be entered without its work. Calling this method twice would register them twice.
  State.AddEnterMessage(BoardGameState::Initialize, [this] { InitializeEnter(); });
  State.AddLeaveMessage(BoardGameState::Initialize, [this] { InitializeExit(); });
  State.AddEnterMessage(BoardGameState::Lobby, [this] { LobbyEnter(); });
  State.AddLeaveMessage(BoardGameState::Lobby, [this] { LobbyExit(); });
  State.AddEnterMessage(BoardGameState::GamePlay, [this] { GamePlayEnter(); });
  State.AddLeaveMessage(BoardGameState::GamePlay, [this] { GamePlayExit(); });
  State.AddEnterMessage(BoardGameState::GameEnd, [this] { GameEndEnter(); });
  State.AddLeaveMessage(BoardGameState::GameEnd, [this] { GameEndExit(); });
  State.Change(BoardGameState::Initialize);
}

void BoardGameExternalManagerBase::InitializeEnter() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->lobbyPanel) {
    const lv::core::LifetimePtr<BoardGameExternalManagerBase> self(this, AliveToken());
    // The panel can outlive the manager, so its callback holds the lifetime pointer and not a
    // plain one.
    ui->lobbyPanel->onQuit = [self] {
      if (BoardGameExternalManagerBase* manager = self.Get()) manager->Quit(nullptr).Forget();
    };
  }
  // The messagers come before the lobby, so the players already present have theirs when it opens.
  AddMessagers(CurrentPlayerPresences());
  OpenLobby();
}

// The panel handlers from here on treat the UI as optional: without a UI manager or the panel
// nothing is shown, but the state still changes.
void BoardGameExternalManagerBase::LobbyEnter() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->lobbyPanel) ui->lobbyPanel->Open();
}
void BoardGameExternalManagerBase::LobbyExit() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->lobbyPanel) ui->lobbyPanel->Close();
}
void BoardGameExternalManagerBase::GamePlayEnter() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->mainPanel) ui->mainPanel->Open();
}
void BoardGameExternalManagerBase::GamePlayExit() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->mainPanel) ui->mainPanel->Close();
}
void BoardGameExternalManagerBase::GameEndEnter() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->resultPanel) ui->resultPanel->Open();
}
void BoardGameExternalManagerBase::GameEndExit() {
  if (BoardGameExternalUIManager* ui = UiManager(); ui != nullptr && ui->resultPanel) ui->resultPanel->Close();
}

// Takes the full list at the start and the newcomers later. With "a" and "b" known, a report of
// "b" and "c" adds only "c". A user for whom GetPlayerMessager returns null is not recorded, so a
// later report tries again.
void BoardGameExternalManagerBase::AddMessagers(const Presences& presences) {
  MainGameMatchManager* matches = BoardGameTown::Match();
  for (const auto& [userId, name] : presences) {
    (void)name;
    if (PlayerMessagersDict.count(userId)) continue;
    std::shared_ptr<PlayerMessager> messager = GetPlayerMessager(userId);
    if (!messager) continue;
    // The id is set before the messager is registered because incoming messages are matched
    // against it. OnJoin comes last, when the messager can be found and receives messages.
    messager->SetUserId(userId);
    PlayerMessagersDict[userId] = messager;
    if (matches != nullptr) matches->MatchPlayerManager().InitSenderReciever(messager);
    messager->OnJoin();
  }
}

void BoardGameExternalManagerBase::DropMessagers(const std::vector<std::string>& userIds) {
  MainGameMatchManager* matches = BoardGameTown::Match();
  for (const std::string& userId : userIds) {
    const auto it = PlayerMessagersDict.find(userId);
    if (it == PlayerMessagersDict.end()) continue;
    // The extra shared pointer keeps the messager alive through its removal. OnLeave runs while it
    // is still registered, and the entry is then erased by id and not by the iterator, which
    // OnLeave could have invalidated by changing the dictionary.
    const std::shared_ptr<PlayerMessager> messager = it->second;
    messager->OnLeave();
    if (matches != nullptr) matches->MatchPlayerManager().RemoveSenderReciever(userId);
    PlayerMessagersDict.erase(userId);
  }
}

void BoardGameExternalManagerBase::OnOtherPlayerJoined(const Presences& presences) {
  const lv::core::LifetimePtr<BoardGameExternalManagerBase> self(this, AliveToken());
  // The list is captured by value, since the caller's reference may be gone when the main thread
  // runs this.
  lv::engine::MainThreadDispatcher::Enqueue([self, presences] {
    if (BoardGameExternalManagerBase* manager = self.Get()) manager->AddMessagers(presences);
  });
}

void BoardGameExternalManagerBase::OnOtherPlayerLeave(const std::vector<std::string>& userIds) {
  const lv::core::LifetimePtr<BoardGameExternalManagerBase> self(this, AliveToken());
  lv::engine::MainThreadDispatcher::Enqueue([self, userIds] {
    if (BoardGameExternalManagerBase* manager = self.Get()) manager->DropMessagers(userIds);
  });
}

void BoardGameExternalManagerBase::SetMatchEvent() {
  // Dropping the old connections first keeps a second call from handling each join and leave
  // twice. Without a match manager the manager stays disconnected.
  ClearMatchEvent();
  MainGameMatchManager* matches = BoardGameTown::Match();
  if (matches == nullptr) return;
  HandleJoinLeaveMatch& presence = matches->MatchPlayerManager().JoinLeaveMatch();
  const lv::core::LifetimePtr<BoardGameExternalManagerBase> self(this, AliveToken());
  joinConnection_ = presence.OnUserJoin.Add([self](const Presences& users) {
    if (BoardGameExternalManagerBase* manager = self.Get()) manager->OnOtherPlayerJoined(users);
  });
  leaveConnection_ = presence.OnUserLeave.Add([self](const std::vector<std::string>& users) {
    if (BoardGameExternalManagerBase* manager = self.Get()) manager->OnOtherPlayerLeave(users);
  });
}

// Called when connecting, quitting and ending the frame, so it also runs on connections that are
// already cut.
void BoardGameExternalManagerBase::ClearMatchEvent() {
  joinConnection_.Disconnect();
  leaveConnection_.Disconnect();
}

// Adds the message's kind to its data under a reserved key; a type of 3 is stored as the 64-bit
// integer 3. Data that already holds that key is refused with an exception, so a kind is never
// silently replaced.
BoardGameExternalManagerBase::MessageData BoardGameExternalManagerBase::EnvelopeData(std::int32_t type, MessageData data) {
  if (data.count(OperationHashKey::BoardGameSmg)) {
    throw std::invalid_argument("A board-game message's data holds its kind already");
  }
  data[OperationHashKey::BoardGameSmg] = MatchValue::Of(static_cast<std::int64_t>(type));
  return data;
}

// The arguments are taken by value because the coroutine can outlive the caller's variables. Data
// refused by EnvelopeData throws here, before anything is sent.
Task<void> BoardGameExternalManagerBase::SendMatchMessage(std::int32_t type, MessageData data, std::string targetUser) {
  MessageData body = EnvelopeData(type, std::move(data));
  co_await NetworkService::SendMatchMessageStateData(MatchOperationCode::BoardGame, std::move(body),
                                                     std::move(targetUser), std::string());
}

// Only the local player's messager is unregistered here; the dictionary keeps its entries. Without
// a controller the method ends early and onFinish is not called.
Task<void> BoardGameExternalManagerBase::Quit(std::function<void()> onFinish) {
  MainGameMatchManager* matches = BoardGameTown::Match();
  if (matches != nullptr) matches->MatchPlayerManager().RemoveSenderReciever(LocalPlayerId);
  // The events are cut before the controller leaves the match, so presence changes caused by
  // leaving no longer reach this manager.
  ClearMatchEvent();
  BoardGameMatchController* controller = Controller();
  if (controller == nullptr) co_return;
  // No member is used after this wait, so the manager may end while the controller is still
  // quitting.
  co_await controller->Quit(GameType(), std::move(onFinish));
}

}  // namespace Lumaville
