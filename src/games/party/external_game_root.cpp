/*
 * Carries a game scene through joining its match, hearing its players come and go, and leaving.
 * Start hands the character manager to the match's players and queues the join; JoinMatch works
 * through the match manager and, on success, sets the flag that WaitForJoinOrInitializeSuccess
 * polls. The scene can go away during a wait, so the join steps test a lifetime token before they
 * touch the root again. Server messages take a separate path: ExternalGamePassOn looks up the
 * current root for each one and forwards it to that root's receivers.
 */
#include "games/party/external_game_root.hpp"

#include <chrono>
#include <exception>
#include <utility>

#include "games/party/party_game_town.hpp"
#include "world/match/main_game_match_manager.hpp"
#include "engine/debug.hpp"
#include "games/party/party_game_localize_key.hpp"
#include "localization/localization_system.hpp"
#include "net/network_environment.hpp"
#include "player/player_data.hpp"
#include "ui_state/navigator_state.hpp"
#include "world/areas/party_game_area.hpp"
#include "world/handle_join_leave_match.hpp"
#include "world/level/level_controller.hpp"

namespace Lumaville {

using lv::engine::Debug;
using lv::engine::Task;

namespace {

// Null when there is no match manager, so callers test the result before subscribing.
HandleJoinLeaveMatch* JoinLeave() {
  MainGameMatchManager* matches = PartyGameTown::Match();
  return matches != nullptr ? &matches->MatchPlayerManager().JoinLeaveMatch() : nullptr;
}

// Runs the root's join once the frame that started it has ended (the main-thread queue's turn).
Task<void> StartJoin(ExternalGameRoot* root, lv::core::LifetimeToken alive) {
  co_await lv::engine::NextFrame();
  // The root is a plain pointer and may be gone after the wait; the token, held by value in the
  // coroutine, is tested before the pointer is used.
  if (!alive) co_return;
  co_await root->PrepareForJoin();
}

// The way home of a match that could not be joined: the party-game area's leave of a started match.
Task<void> LeaveUnjoined(ePartyGame game) {
  LevelController* level = PartyGameTown::Level();
  PartyGameArea* area = level != nullptr ? level->PartyGameArea() : nullptr;
  if (area == nullptr) {
    Debug::LogError("No party-game area to leave the game by");
    co_return;
  }
  co_await area->LeavePartygameWhenMatchIstarted(game);
}

}  // namespace

// ---- ExternalGameManager

void ExternalGameManager::OnSetup() {
  HandleJoinLeaveMatch* joinLeave = JoinLeave();
  if (joinLeave == nullptr) return;
  // Old subscriptions end before new ones are made, so calling OnSetup again does not deliver each
  // join and leave twice.
  joinConnection_.Disconnect();
  leaveConnection_.Disconnect();
  joinConnection_ = joinLeave->OnUserJoin.Add(
      [this](const std::map<std::string, std::string>& presences) { PreventExceptionUserJoinMatch(presences); });
  leaveConnection_ = joinLeave->OnUserLeave.Add(
      [this](const std::vector<std::string>& ids) { PreventExceptionUserLeaveMatch(ids); });
}

void ExternalGameManager::PepareForLeave() {
  joinConnection_.Disconnect();
  leaveConnection_.Disconnect();
}

void ExternalGameManager::OnJoinMatchSuccess(const std::string& matchId) {
  (void)matchId;
  // Nothing in this class clears the flag again, so a later wait on it completes at once.
  joinOrInitializeSuccess_ = true;
}

Task<void> ExternalGameManager::WaitForJoinOrInitializeSuccess() {
  if (joinOrInitializeSuccess_) co_return;
  const bool* flag = &joinOrInitializeSuccess_;
  // The test reads the flag through a pointer into this object, so the wait is tied to the
  // object's lifetime and must not outlast it.
  co_await lv::engine::WaitUntil([flag] { return *flag; }, LifetimeCancellation());
}

void ExternalGameManager::PreventExceptionUserJoinMatch(const std::map<std::string, std::string>& userPresences) {
  // The game's override runs inside the match's event; catching everything here keeps its
  // exception from spreading into the code that raised the event.
  try {
    OnUserJoinMatch(userPresences);
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

void ExternalGameManager::PreventExceptionUserLeaveMatch(const std::vector<std::string>& userPresencesId) {
  try {
    OnUserLeaveMatch(userPresencesId);
  } catch (...) {
    Debug::LogException(std::current_exception());
  }
}

void ExternalGameManager::OnDestroy() {
  // The subscribed handlers hold a plain pointer to this object, so they are disconnected before
  // it goes. Ending the lifetime then cancels a pending join wait.
  PepareForLeave();
  EndLifetime();
}

// ---- ExternalGameRoot

ExternalGameTarget ExternalGameRoot::Target() {
  MainGameMatchManager* matches = PartyGameTown::Match();
  return matches != nullptr ? matches->PartyGameMatchManager().ExternalGame() : ExternalGameTarget();
}

void ExternalGameRoot::Start() {
  ExternalCharacterModule* module = GetExternalCharacterModule();
  if (module != nullptr && module->GetCharacterManager() != nullptr) {
    if (MainGameMatchManager* matches = PartyGameTown::Match()) {
      matches->MatchPlayerManager().SetExternalGameCharacterManager(module->GetCharacterManager());
      // Remembers that this root did the handing over, so OnDisable takes back only what was
      // given.
      handedCharacters_ = true;
    }
  }
  if (module == nullptr && GetExternalGameManager() == nullptr) return;
  // Start does not wait for the join. It runs on its own from the next frame, guarded by the
  // token.
  StartJoin(this, AliveToken()).Forget();
}

void ExternalGameRoot::OnEnable() {
  // While the game runs, the network layer's error popups reach it first.
  errorPopupConnection_.Disconnect();
  const lv::core::LifetimeToken alive = AliveToken();
  errorPopupConnection_ = NetworkEnvironment::OnExternalGameErrorPopup().Add([this, alive] {
    if (alive) OnShowGameErrorPopup();
  });
}

void ExternalGameRoot::OnDisable() {
  errorPopupConnection_.Disconnect();
  // The match's players go back to no external manager once the game stops.
  if (handedCharacters_) {
    if (MainGameMatchManager* matches = PartyGameTown::Match()) {
      matches->MatchPlayerManager().SetExternalGameCharacterManager(nullptr);
    }
    handedCharacters_ = false;
  }
}

// The outcome is dropped here because JoinMatch has already passed a refusal text to
// OnJoinRefused. An override that needs to know whether the join worked can await JoinMatch
// itself.
Task<void> ExternalGameRoot::PrepareForJoin() {
  const bool joined = co_await JoinMatch();
  (void)joined;
}

Task<bool> ExternalGameRoot::JoinMatch() {
  MainGameMatchManager* matches = PartyGameTown::Match();
  if (matches == nullptr) co_return false;
  const lv::core::LifetimeToken alive = AliveToken();
  // Copied before the first wait, so the id reported to the manager at the end is the one the join
  // began with, even if the connector's target changes meanwhile.
  const ExternalGameTarget target = Target();
  // JoinMatchAsync is given only the metadata, so the match id has to be set on the manager
  // beforehand.
  matches->SetTargetMatchId(target.matchId);
  std::map<std::string, std::string> metadata;
  if (!target.password.empty()) metadata.emplace("password", target.password);
  const MatchJoinOutcome outcome = co_await matches->JoinMatchAsync(std::move(metadata));
  if (!alive) co_return false;
  if (!outcome.joined) {
    // A failed join without a refusal text shows nothing and only returns false.
    if (!outcome.refusal.empty()) OnJoinRefused(outcome.refusal);
    co_return false;
  }
  co_await matches->OnMatchJoinedSuccess();
  if (!alive) co_return false;
  co_await lv::engine::Delay(std::chrono::milliseconds(kJoinSettleMs), false);
  if (!alive) co_return false;
  // The manager is asked for again after the waits and may be null; the join still counts as
  // successful then.
  if (ExternalGameManager* manager = GetExternalGameManager()) manager->OnJoinMatchSuccess(target.matchId);
  co_return true;
}

void ExternalGameRoot::OnJoinRefused(const std::string& refusal) {
  UIAlertPopupData alert;
  alert.message = LocalizationSystem::GetPartyGameLocalized(refusal);
  alert.confirm = LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::OK);
  alert.canClose = false;
  // Read now and captured by value, so the confirm action holds no pointer to this root and still
  // works if the root is gone by then.
  const ePartyGame game = PartyGameType();
  alert.OnConfirm = [game] { LeaveUnjoined(game).Forget(); };
  NavigatorState::ShowAlertPopup(std::move(alert));
}

void ExternalGameRoot::PrepareForLeave() {
  if (ExternalGameManager* manager = GetExternalGameManager()) manager->PepareForLeave();
}

Task<std::optional<PartyGameMatchData>> ExternalGameRoot::RefreshMatch(std::string gameId) {
  MainGameMatchManager* matches = PartyGameTown::Match();
  if (matches == nullptr) co_return std::nullopt;
  QueryMinigameMatchRequest request;
  request.gameId = std::move(gameId);
  // The id is read before the query, so a target changed during the wait does not affect which
  // match is looked for.
  const std::string matchId = Target().matchId;
  const std::vector<PartyGameMatchData> listed = co_await matches->PartyGameMatchManager().QueryPartyGameMatch(request);
  for (const PartyGameMatchData& match : listed) {
    if (match.matchId == matchId) co_return match;
  }
  co_return std::nullopt;
}

Task<std::pair<bool, std::string>> ExternalGameRoot::IsMatchAvailable(std::string gameId) {
  // The creator is let through without a query. For others the first failing check decides the
  // text: a match with 4 of 4 players that is also playing reports the full room, not the started
  // game.
  if (Target().IsCreator) co_return std::make_pair(true, std::string());
  const std::optional<PartyGameMatchData> match = co_await RefreshMatch(std::move(gameId));
  if (!match) co_return std::make_pair(false, LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::MatchIsExpaired));
  if (match->population >= match->meta.maxPlayer) {
    co_return std::make_pair(false, LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::RoomIsFull));
  }
  if (match->isPlaying) {
    co_return std::make_pair(false, LocalizationSystem::GetPartyGameLocalized(PartyGameLocalizeKey::GameHasStarted));
  }
  co_return std::make_pair(true, std::string());
}

// The first successful lookup is copied and kept, so later changes to the table do not show until
// SetMatchData replaces the copy. Without a match manager or a table entry it throws
// std::logic_error and caches nothing, so a later call tries again. The returned reference points
// at the cached copy.
const PartyGameMatchData& ExternalGameRoot::MatchData() {
  if (!m_matchData) {
    MainGameMatchManager* matches = PartyGameTown::Match();
    if (matches == nullptr) throw std::logic_error("No match module for the game's match record");
    const auto& table = matches->PartyGameMatchManager().MatchDataDict();
    const auto it = table.find(Target().matchId);
    if (it == table.end()) throw std::logic_error("The match table has no record of " + Target().matchId);
    m_matchData = it->second;
  }
  return *m_matchData;
}

bool ExternalGameRoot::IsLocalPlayeerIsHost() {
  try {
    // The empty id is ruled out first, so a player without an id never equals an empty host id. A
    // missing match record counts as not being the host.
    return !PlayerData::UserId.empty() && MatchData().meta.hostUserId == PlayerData::UserId;
  } catch (const std::logic_error&) {
    return false;
  }
}

// ---- ExternalGamePassOn

void ExternalGamePassOn::OnServerResponse(std::int64_t code, const std::string& response) {
  // Looked up for every message, since the root changes with the scene. Without a root or a
  // receiver the message is dropped.
  ExternalGameRoot* root = ExternalGameRoot::Instance();
  if (root == nullptr) return;
  if (IExternalMessageReceiverServerResponse* receiver = root->ExternalMessageServerResponse()) {
    receiver->OnServerResponse(code, response);
  }
}

void ExternalGamePassOn::OnServerPush(std::int64_t code, const std::string& response, const std::string& targetUserId) {
  ExternalGameRoot* root = ExternalGameRoot::Instance();
  if (root == nullptr) return;
  if (IExternalMessageReceiverServerPush* receiver = root->ExternalMessageServerPush()) {
    receiver->OnServerPush(code, response, targetUserId);
  }
}

bool ExternalGamePassOn::IsAllowShowErrorPopup(const MatchMessageData& data, std::int64_t code) {
  ExternalGameRoot* root = ExternalGameRoot::Instance();
  if (root == nullptr) return true;
  IExternalMessageReceiverServerPush* receiver = root->ExternalMessageServerPush();
  // Only the push receiver is asked. With no root or no such receiver the generic popup is
  // allowed, so errors are not hidden by default.
  return receiver == nullptr || receiver->IsAllowShowErrorPopup(data, code);
}

}  // namespace Lumaville
